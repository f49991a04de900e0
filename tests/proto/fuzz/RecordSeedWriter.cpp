// Writes the record target's seed corpus: random records of every type in their wire form,
// each behind the byte that picks its type.
//   proto_fuzz_seeds <folder>

#include "../RandomRecords.h"
#include "support/TestFiles.h"

#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    const QList<QByteArray> types = QByteArray(VORLANE_FUZZ_RECORD_TYPES).split(',');
    RandomRecords random(17);
    for (int index = 0; index < types.size(); ++index) {
        for (int copy = 0; copy < 3; ++copy) {
            const RecordsByName::RecordPtr record = random.make(types.at(index));
            if (!record)
                return 1;
            const QString path = QStringLiteral("%1/seed-%2-%3").arg(folder).arg(index).arg(copy);
            if (!writeFile(path, char(index) + record->serialize()))
                return 1;
        }
    }
    return 0;
}
