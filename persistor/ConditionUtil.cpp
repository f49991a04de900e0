/*
 * Builds the common condition shapes and the literal texts for lists and ranges. The condition
 * makers turn the operator into text, pack several values into one list variant and choose the
 * option by which Condition later writes them; nothing is bound until rendering. The text makers,
 * by contrast, write the values straight into the string they return. unionAll() folds finished
 * conditions into one tree.
 */
#include "persistor/ConditionUtil.h"

#include "persistor/SqlUtils.h"

namespace dwel::persistor {

namespace {

// Takes a copy because replace() works in place. O'Brien becomes 'O''Brien'.
QString quoted(QString text)
{
    return u'\'' + text.replace(u'\'', QLatin1String("''")) + u'\'';
}

QList<QString> literals(const QList<QVariant> &values)
{
    QList<QString> texts;
    texts.reserve(values.size());
    for (const QVariant &value : values)
        texts.append(utils::variantToString(value));
    return texts;
}

// The element type becomes QVariant, so the typed overloads can hand over to the QVariant ones
// without calling themselves.
template<typename T>
QVariantList toVariantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace

QString ConditionUtil::makeOperatorString(Operator op)
{
    switch (op) {
    case Equal:
        return QStringLiteral("=");
    case NotEqual:
        return QStringLiteral("<>");
    case Less:
        return QStringLiteral("<");
    case LessOrEqual:
        return QStringLiteral("<=");
    case Greater:
        return QStringLiteral(">");
    case GreaterOrEqual:
        return QStringLiteral(">=");
    case Like:
        return QStringLiteral("LIKE");
    case NotLike:
        return QStringLiteral("NOT LIKE");
    case In:
        return QStringLiteral("IN");
    case NotIn:
        return QStringLiteral("NOT IN");
    case Is:
        return QStringLiteral("IS");
    case IsNot:
        return QStringLiteral("IS NOT");
    case Between:
        return QStringLiteral("BETWEEN");
    case NotBetween:
        return QStringLiteral("NOT BETWEEN");
    }
    // A value outside the enum gives an empty operator, which makes the resulting condition
    // invalid, so unionAll() leaves it out.
    return {};
}

QString ConditionUtil::makeUnionString(UnionType type)
{
    return type == Or ? QStringLiteral("OR") : QStringLiteral("AND");
}

QString ConditionUtil::escapeStringForMatch(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // The backslash needs escaping too, or one in the text would change the meaning of the
        // character after it. One pass over the source keeps added backslashes from being escaped
        // again: 50%_a becomes 50\%\_a.
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString ConditionUtil::makeMatchString(const QString &text, MatchType type)
{
    // Escaping comes before the wildcards are added, so that only the added "%" act as such: "50%"
    // with Contains gives "%50\%%". Empty text with any type but Exact leaves nothing but
    // wildcards, which match every non-null text.
    const QString escaped = escapeStringForMatch(text);
    switch (type) {
    case StartsWith:
        return escaped + u'%';
    case EndsWith:
        return u'%' + escaped;
    case Contains:
        return u'%' + escaped + u'%';
    case Exact:
        break;
    }
    // Exact text stays escaped, since it is still read as a LIKE pattern.
    return escaped;
}

QString ConditionUtil::makeListString(const QList<QString> &values)
{
    QList<QString> texts;
    texts.reserve(values.size());
    for (const QString &value : values)
        texts.append(quoted(value));
    return u'(' + texts.join(u',') + u')';
}

QString ConditionUtil::makeListString(const QList<QVariant> &values)
{
    return u'(' + literals(values).join(u',') + u')';
}

QString ConditionUtil::makeListArrayString(const QList<qint64> &values)
{
    return makeListString(toVariantList(values));
}

QString ConditionUtil::makeBetweenString(const QList<QString> &values)
{
    return makeBetweenString(toVariantList(values));
}

QString ConditionUtil::makeBetweenString(const QList<QVariant> &values)
{
    // The number of values is not checked here. BETWEEN needs exactly two, the lower first: 1 and
    // 5 give "1 AND 5", while a single value gives no AND.
    return literals(values).join(QStringLiteral(" AND "));
}

QString ConditionUtil::makeBetweenArrayString(const QList<qint64> &values)
{
    return makeBetweenString(toVariantList(values));
}

Condition ConditionUtil::make(const QString &fieldName, const QVariant &value, Operator op,
                              Condition::Opt opt)
{
    return Condition(fieldName, makeOperatorString(op), value, opt);
}

Condition ConditionUtil::make(const Condition &left, const QVariant &value, Operator op,
                              Condition::Opt opt)
{
    return Condition(left, makeOperatorString(op), value, opt);
}

Condition ConditionUtil::makeRaw(const QString &fieldName, const QString &sql, Operator op)
{
    // The text must travel as a QString, because Condition writes a Raw value verbatim only in
    // that type.
    return make(fieldName, sql, op, Condition::Raw);
}

Condition ConditionUtil::makeLike(const QString &fieldName, const QVariant &value, Operator op,
                                  MatchType type)
{
    // SQLite's LIKE has no escape character by default, so the clause has to name the backslash
    // used by escapeStringForMatch(). For "a_b" with the default arguments, the operator is "LIKE
    // {BIND} ESCAPE '\'" and the bound value "%a\_b%". The clause fits only Like and NotLike.
    const QString opText = QStringLiteral("%1 %2 ESCAPE '\\'")
                               .arg(makeOperatorString(op), Condition::bindInlineName);
    return Condition(fieldName, opText, makeMatchString(value.toString(), type),
                     Condition::BindInline);
}

Condition ConditionUtil::makeIn(const QString &fieldName, const QList<QString> &values, Operator op)
{
    return make(fieldName, toVariantList(values), op, Condition::BindList);
}

Condition ConditionUtil::makeIn(const QString &fieldName, const QList<QVariant> &values,
                                Operator op)
{
    // The whole list becomes one variant, which is split into a parameter per item at rendering.
    return make(fieldName, QVariant(values), op, Condition::BindList);
}

Condition ConditionUtil::makeInArray(const QString &fieldName, const QList<qint64> &values,
                                     Operator op)
{
    return make(fieldName, toVariantList(values), op, Condition::BindList);
}

Condition ConditionUtil::makeBetween(const QString &fieldName, const QList<QString> &values,
                                     Operator op)
{
    // As with the text makers, two values are expected, the lower first.
    return make(fieldName, toVariantList(values), op, Condition::BindRange);
}

Condition ConditionUtil::makeBetween(const QString &fieldName, const QList<QVariant> &values,
                                     Operator op)
{
    return make(fieldName, QVariant(values), op, Condition::BindRange);
}

Condition ConditionUtil::makeBetweenArray(const QString &fieldName, const QList<qint64> &values,
                                          Operator op)
{
    return make(fieldName, toVariantList(values), op, Condition::BindRange);
}

Condition ConditionUtil::makeIsNull(const QString &fieldName, Operator op)
{
    // NULL is written as raw SQL because a QVariant without a type would make the condition
    // invalid. The operator should be Is or IsNot, as "= NULL" is never true in SQL.
    return make(fieldName, QStringLiteral("NULL"), op, Condition::Raw);
}

Condition ConditionUtil::unionAll(const QList<const Condition *> &conditions, UnionType type)
{
    Condition result;
    for (const Condition *condition : conditions) {
        // Null pointers and invalid conditions are skipped: A, null, C with And gives (C AND A).
        if (!condition || !condition->isValid())
            continue;
        // The first valid condition is taken as it is, with no node around it. Later ones are
        // copied into the tree, so the pointers need to stay valid only during the call. Rendering
        // goes left to right, so if A and B both bind one value on id, (B AND A) gives B the lower
        // parameter number.
        result
            = result.isValid() ? Condition(*condition, makeUnionString(type), result) : *condition;
    }
    return result;
}

} // namespace dwel::persistor
