#pragma once

#include "RecordsByName.h"

#include <QMetaProperty>
#include <QRandomGenerator>

// Random records over the schema, driven by the records' meta-objects: every field and oneof
// member gets a value from a fixed-seed generator, with the edge values of its type (0, -1, the
// extremes, -0.0, NaN, empty and non-BMP text, ...) drawn often.
class RandomRecords
{
public:
    explicit RandomRecords(quint32 seed);

    // A record of the registered type with random fields, about one in five left at its default.
    RecordsByName::RecordPtr make(const QByteArray &cppName);
    // A random value for the property that differs from `current` (fields only).
    QVariant differentValue(const QMetaProperty &property, const QVariant &current);
    QVariant value(const QMetaProperty &property);

private:
    void fill(QProtobufMessage &record);
    qlonglong int64();
    int int32();
    double real();
    QString text();
    QByteArray bytes();

    QRandomGenerator m_random;
};
