/*
 * Keeps a selection in three parallel lists: the ids as given, their normalised form and their
 * data. Every lookup normalises the id and searches the second list, and the position found there
 * serves all three. Any change must therefore touch the three lists together and in the same
 * order.
 */
#include "models/MultiSelectListViewController.h"

#include <QLocale>

#include <cmath>

namespace {

// The form ids are compared in: a number as the decimal text of its value (an integral one
// without a fraction), so that it equals the string that spells it; anything else as it is.
QVariant normalisedId(const QVariant &id)
{
    switch (id.typeId()) {
    case QMetaType::QString:
        return id;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return QString::number(id.toLongLong());
    // Unsigned types have their own branch, so that values from 2^63 up are not read as negative.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(id.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = id.toDouble();
        // An integral double within the range of qint64 (-2^63 included, 2^63 not) reads as the
        // integer it holds.
        constexpr double kLimit = 9223372036854775808.0;
        // The range test comes before the cast because converting a double outside qint64 is
        // undefined. 5.0 becomes "5" here, while 5.5 falls through to the shortest text that reads
        // back as the same value, "5.5".
        if (std::isfinite(value) && value == std::trunc(value) && value >= -kLimit
            && value < kLimit)
            return QString::number(qint64(value));
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return id;
    }
}

} // namespace

MultiSelectListViewController::MultiSelectListViewController(QObject *parent) : QObject(parent) { }

int MultiSelectListViewController::checkedCount() const
{
    return int(m_checkedIndexes.size());
}

// After 5 and 7 are checked, unchecking "5" finds position 0 and leaves 7 there with its own data.
void MultiSelectListViewController::checkedChanged(const QVariant &index, bool checked,
                                                   const QVariantMap &data)
{
    const int position = indexOf(index);
    if (checked) {
        if (position < 0) {
            m_checkedIndexes.append(index);
            m_checkedKeys.append(normalisedId(index));
            m_checkedData.append(QVariant(data));
        }
    } else {
        if (position < 0)
            return;
        m_checkedIndexes.removeAt(position);
        m_checkedKeys.removeAt(position);
        m_checkedData.removeAt(position);
    }
    // Emitted after the lists are updated, so a handler that reads the selection sees the new
    // state.
    emit checkedCountChanged(checkedCount());
}

bool MultiSelectListViewController::isChecked(const QVariant &index) const
{
    return indexOf(index) >= 0;
}

int MultiSelectListViewController::indexOf(const QVariant &index) const
{
    return int(m_checkedKeys.indexOf(normalisedId(index)));
}

QVariantList MultiSelectListViewController::checkedIndexes() const
{
    return m_checkedIndexes;
}

// Entry i belongs to entry i of checkedIndexes, as long as both are read without a change in
// between.
QVariantList MultiSelectListViewController::checkedData() const
{
    return m_checkedData;
}

void MultiSelectListViewController::clearCheckedIndexes()
{
    m_checkedIndexes.clear();
    m_checkedKeys.clear();
    m_checkedData.clear();
    emit checkedCountChanged(0);
}

bool MultiSelectListViewController::sameId(const QVariant &first, const QVariant &second) const
{
    return normalisedId(first) == normalisedId(second);
}
