/*
 * Fills records with pseudo-random values by walking their meta-objects, so it needs no code per
 * record type. make() creates a record by name and fill() writes its properties, going back to
 * make() for oneof members and to value() for plain fields, which picks a generator by the
 * property's type. All draws come from one generator, so the same seed and the same order of calls
 * give the same records.
 */
#include "RandomRecords.h"

#include <QMetaEnum>

#include <cmath>
#include <limits>

RandomRecords::RandomRecords(quint32 seed) : m_random(seed) { }

RecordsByName::RecordPtr RandomRecords::make(const QByteArray &cppName)
{
    // An unregistered name gives a null record, which is returned as it is.
    RecordsByName::RecordPtr record = RecordsByName::create(cppName);
    if (record)
        fill(*record);
    return record;
}

void RandomRecords::fill(QProtobufMessage &record)
{
    const QMetaObject *meta = record.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Has-flags of oneof members are read-only and are passed over here; the draw then leaves
        // about one writable property in five at its default.
        if (!property.isWritable() || m_random.bounded(5) == 0)
            continue;
        // A oneof holds one member at a time, so of several written here the last one stays.
        if (property.metaType().flags().testFlag(QMetaType::PointerToGadget)) {
            const RecordsByName::RecordPtr member
                = make(property.metaType().metaObject()->className());
            // The cast to void gives the address of the complete object, which writeOnGadget()
            // needs; the address of the base part need not be the same.
            property.writeOnGadget(dynamic_cast<void *>(&record),
                                   RecordsByName::memberPointer(property, *member));
        } else {
            property.writeOnGadget(dynamic_cast<void *>(&record), value(property));
        }
    }
}

QVariant RandomRecords::differentValue(const QMetaProperty &property, const QVariant &current)
{
    QVariant candidate;
    // Draws until the value differs. NaN is unequal even to itself, so without the second test a
    // NaN could be returned for a current NaN as if it were a change.
    do {
        candidate = value(property);
    } while (candidate == current
             || (candidate.metaType().id() == QMetaType::Double && std::isnan(candidate.toDouble())
                 && std::isnan(current.toDouble())));
    return candidate;
}

QVariant RandomRecords::value(const QMetaProperty &property)
{
    // Enumerations come before the switch because their meta-type ids are their own and would end
    // in the default case.
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        // Now and then a number the enumeration does not name: proto3 enumerations are open.
        const int number
            = m_random.bounded(8) == 0 ? int32() : meta.value(m_random.bounded(meta.keyCount()));
        // The variant gets the enumeration's type, not int; it is read from an int, so the
        // enumeration has to be of that size.
        return QVariant(property.metaType(), &number);
    }
    switch (property.metaType().id()) {
    case QMetaType::LongLong:
        return int64();
    case QMetaType::Int:
        return int32();
    case QMetaType::Bool:
        return m_random.bounded(2) == 1;
    case QMetaType::Double:
        return real();
    case QMetaType::QString:
        return text();
    case QMetaType::QByteArray:
        return bytes();
    default:
        // A field type new to the schema stops the run here until it gets a generator.
        qFatal("RandomRecords: no values for %s", property.typeName());
    }
}

qlonglong RandomRecords::int64()
{
    // 127 and 128, like 16383 and 16384, lie on both sides of a step in varint length: one byte to
    // two, and two to three.
    static const qlonglong edges[] = {0,
                                      1,
                                      -1,
                                      127,
                                      128,
                                      16383,
                                      16384,
                                      std::numeric_limits<qlonglong>::min(),
                                      std::numeric_limits<qlonglong>::max(),
                                      1700000000000LL};
    if (m_random.bounded(2) == 0)
        return edges[m_random.bounded(int(std::size(edges)))];
    // The random shift spreads the magnitudes, which would otherwise be nearly all huge: shifted
    // by 56, a value falls between -128 and 127. The sign is kept.
    return qlonglong(m_random.generate64()) >> m_random.bounded(64);
}

int RandomRecords::int32()
{
    static const int edges[]
        = {0, 1, -1, 127, 128, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    if (m_random.bounded(2) == 0)
        return edges[m_random.bounded(int(std::size(edges)))];
    // As in int64(), with 32 bits: a shift of 24 leaves -128 to 127.
    return int(m_random.generate()) >> m_random.bounded(32);
}

double RandomRecords::real()
{
    static const double edges[] = {0.0,
                                   -0.0,
                                   1.0,
                                   -1.5,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::max()};
    if (m_random.bounded(2) == 0)
        return edges[m_random.bounded(int(std::size(edges)))];
    // The upper bound is exclusive, so the factor runs from 10^-5 to 10^5 and the result stays
    // within 50000 of zero.
    return (m_random.generateDouble() - 0.5) * std::pow(10.0, m_random.bounded(-5, 6));
}

QString RandomRecords::text()
{
    // ASCII, Latin-1, Cyrillic, CJK, U+FFFD and U+FFFF, and characters outside the BMP.
    static const char32_t pool[]
        = {U'a',      U'Z',      U'0',      U' ',          U'=',          U'/',
           U'\0',     U'\n',     U'\u00e9', U'\u00ff',     U'\u0416',     U'\u044f',
           U'\u4e2d', U'\ufffd', U'\uffff', U'\U0001F600', U'\U00010000', U'\U0010FFFF'};
    // One text in four is empty; the others have 1 to 149 characters, each one outside the BMP
    // taking two QChars.
    const int length = m_random.bounded(4) == 0 ? 0 : m_random.bounded(1, 150);
    QString result;
    for (int i = 0; i < length; ++i) {
        // Mostly ASCII, as real texts are.
        const char32_t c = m_random.bounded(3) != 0 ? char32_t(m_random.bounded(0x20, 0x7f))
                                                    : pool[m_random.bounded(int(std::size(pool)))];
        // The explicit length of 1 keeps U+0000 as a character; without it, it would be read as
        // the end of the string.
        result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

QByteArray RandomRecords::bytes()
{
    // The uninitialized bytes are all overwritten by the loop below. The length is 0 or 1 to 299.
    QByteArray result(m_random.bounded(4) == 0 ? 0 : m_random.bounded(1, 300), Qt::Uninitialized);
    for (char &byte : result)
        byte = char(m_random.bounded(256));
    return result;
}
