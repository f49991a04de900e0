#include "foundation/logger/RotatingFileSink.h"

#include <QFile>

namespace dwel::logger {

namespace {

// Backups are searched up to this number when the count of kept files is unlimited.
constexpr int unlimitedSearchLimit = 1024;

QString backupName(const QString &fileName, int number)
{
    static const QString pattern = QStringLiteral("%1.%2");
    return pattern.arg(fileName, QString::number(number));
}

} // namespace

RotatingFileSink::RotatingFileSink(const QString &filePath, int maxFileSize, int maxFiles)
    : FileSink(filePath), m_maxFileSize(maxFileSize), m_maxFiles(maxFiles)
{
    if (m_maxFileSize > 0 && file()->size() > m_maxFileSize)
        rotate();
}

void RotatingFileSink::write(const DebugMessage &message)
{
    checkRotation(message);
    FileSink::write(message);
}

void RotatingFileSink::checkRotation(const DebugMessage &message)
{
    if (m_maxFileSize <= 0)
        return;
    const qint64 size = file()->size();
    if (size <= 0)
        return;
    if (size + text(message).toLocal8Bit().size() > m_maxFileSize)
        rotate();
}

void RotatingFileSink::rotate()
{
    if (m_maxFiles == 1)
        return;

    QFile *live = file();
    const QString name = live->fileName();
    live->close();

    // j: the last backup of the unbroken run N.1, N.2, ... (N.limit itself is not tested).
    const int limit = m_maxFiles >= 2 ? m_maxFiles : unlimitedSearchLimit;
    int last = limit;
    for (int i = 1; i < limit; ++i) {
        if (!QFile::exists(backupName(name, i))) {
            last = i - 1;
            break;
        }
    }
    // Failed renames and removals are ignored: when the live file could not be
    // moved, it is reopened as it is and rotation is tried again before the next write.
    for (int k = last; k >= 1; --k)
        QFile::rename(backupName(name, k), backupName(name, k + 1));
    QFile::rename(name, backupName(name, 1));
    QFile::remove(backupName(name, m_maxFiles));
    open();
}

} // namespace dwel::logger
