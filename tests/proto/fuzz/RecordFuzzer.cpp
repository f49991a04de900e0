// Fuzzes the record wire reader. The first byte picks the record type (every generated type of
// the schema), the rest is read as its wire form. A read that fails must leave the record as it
// was; a read that succeeds must give a record whose own bytes read back to the same record and
// the same bytes (serialisation is deterministic), and the wire reader must agree with the
// record on where the input ends.

#include "../RecordsByName.h"

#include "proto/WireReader.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const QList<QByteArray> &recordTypes()
{
    static const QList<QByteArray> types = QByteArray(VORLANE_FUZZ_RECORD_TYPES).split(',');
    return types;
}

// Walks the input as a flat field list: a record that reads must also walk to its end.
bool walks(QByteArrayView data)
{
    QtProtobuf::WireReader reader(data);
    while (!reader.atEnd()) {
        quint32 tag = 0;
        if (!reader.readTag(tag) || !reader.skipField(tag))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (const QByteArray &type : recordTypes())
        require(RecordsByName::create(type) != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray &type = recordTypes().at(data[0] % recordTypes().size());
    const QByteArrayView wire(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // A record that already holds fields, so that a failed read can be seen to change nothing.
    RecordsByName::RecordPtr record = RecordsByName::create(type);
    QByteArray before;
    if (record->deserialize(wire.first(wire.size() / 2)))
        before = record->serialize();
    else
        require(record->serialize().isEmpty());

    if (!record->deserialize(wire)) {
        require(record->serialize() == before);
        return 0;
    }
    require(walks(wire));
    const QByteArray bytes = record->serialize();
    RecordsByName::RecordPtr again = RecordsByName::create(type);
    require(again->deserialize(bytes));
    require(again->serialize() == bytes);
    // Copies share their fields until one is written; reading into a copy leaves the source.
    RecordsByName::RecordPtr copy = RecordsByName::copy(*again);
    require(copy->deserialize(QByteArrayView()));
    require(copy->serialize().isEmpty() && again->serialize() == bytes);
    return 0;
}
