/*
 * Turns names and QVariant values into SQL text, and classifies values as null or empty.
 * variantToString() builds its text literals through quoted(), while isVariantNull() decides which
 * bindings SqlQuery sends as NULL, and describeValue() supplies the type and size its log lines
 * show in place of contents. Apart from one compiled expression, the functions keep no state
 * between calls.
 */
#include "persistor/SqlUtils.h"

#include "persistor/Field.h"
#include "persistor/PersistorLogging.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QUuid>

#include <algorithm>

namespace dwel::persistor::utils {

namespace {

// Doubling the inner quotes keeps the literal from ending early: O'Brien becomes 'O''Brien'. The
// text is taken by value because replace() changes it in place.
QString quoted(QString text)
{
    return u'\'' + text.replace(u'\'', QLatin1String("''")) + u'\'';
}

} // namespace

QString escapeFieldName(const QString &name)
{
    // Names come from code and are nearly always safe already: those are handed back as they are.
    const auto safe = [](QChar c) {
        // Compared by ASCII range and not with QChar::isLetter(), which would let accented letters
        // through.
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'_';
    };
    if (std::all_of(name.cbegin(), name.cend(), safe))
        return name;
    // Built once, on the first name that needs it. The name a.b becomes a_b, the same as a field
    // already called a_b, so the original cannot be recovered from the result.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_]"));
    QString escaped = name;
    return escaped.replace(unsafe, QStringLiteral("_"));
}

QString makeBindName(const QString &name)
{
    return u':' + name;
}

QString variantToString(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        // Kept apart from the signed types, because values above 9223372036854775807 do not fit a
        // qlonglong.
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The value 0.1 is written as 0.10000000000000001, which reads back as the same double.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    case QMetaType::QDate:
        return quoted(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime:
        return quoted(value.toTime().toString(QStringLiteral("hh:mm:ss")));
    case QMetaType::QDateTime:
        // The format stops at whole seconds, so milliseconds are not part of the literal.
        return quoted(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    case QMetaType::QUuid:
        return quoted(value.toUuid().toString());
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return quoted(QString(value.toChar()));
    default:
        return quoted(value.toString());
    }
}

bool isVariantNull(const QVariant &value)
{
    // QVariant::isNull() is true for an invalid value but not for a variant holding a null
    // QString, so the contained types are examined below.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    // Texts and bytes read in place: copying them out costs a count up and down each.
    case QMetaType::QString:
        // The cast is valid because typeId() has just matched the stored type exactly.
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QUuid:
        return value.toUuid().isNull();
    default:
        return false;
    }
}

// Differs from isVariantNull(): the number 0 is empty but not null, and an invalid value is null
// but not empty.
bool isVariantEmpty(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toInt() == 0;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return value.toLongLong() == 0;
    case QMetaType::Double:
        return value.toDouble() == 0.0;
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QUuid:
        return value.toUuid().isNull();
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return value.toChar().isNull();
    default:
        return false;
    }
}

QList<QString> toStringList(const QList<QVariant> &values)
{
    QList<QString> strings;
    strings.reserve(values.size());
    // A value without a text form adds an empty string and is not skipped, so positions in the
    // result match those in the input.
    for (const QVariant &value : values)
        strings.append(value.toString());
    return strings;
}

int compareVariants(const QVariant &lhs, const QVariant &rhs)
{
    // Numbers of different types are compared by value, so the int 2 against the double 2.5 gives
    // -1. An unordered pair gives 1 in both directions, so sorting with this needs values that can
    // be compared with one another.
    const QPartialOrdering order = QVariant::compare(lhs, rhs);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return 1;
}

QString fieldTypeAsString(const Field &field)
{
    switch (field.valueType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("INTEGER");
    case QMetaType::Double:
        return QStringLiteral("REAL");
    case QMetaType::QString:
    case QMetaType::QUuid:
    case QMetaType::Char:
        return QStringLiteral("TEXT");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        // NUMERIC keeps both forms in use here: the milliseconds that SqlQuery binds stay
        // integers, and text such as 2024-01-05 stays text because it is not a number.
        return QStringLiteral("NUMERIC");
    default:
        qCWarning(LC).noquote() << "fieldTypeAsString: Unknown field type:" << field.name()
                                << int(field.valueType());
        // The empty text is the caller's sign that the field has no column type.
        return {};
    }
}

QString describeValue(const QVariant &value)
{
    const QString type = QString::fromLatin1(value.metaType().name());
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("null");
    case QMetaType::QString:
        // The text abc is described as QString(3), counted in UTF-16 units, whereas byte arrays
        // are counted in bytes.
        return QStringLiteral("%1(%2)").arg(type).arg(value.toString().size());
    case QMetaType::QByteArray:
        return QStringLiteral("%1(%2)").arg(type).arg(value.toByteArray().size());
    default:
        return type;
    }
}

} // namespace dwel::persistor::utils
