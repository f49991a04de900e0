#pragma once

#include "persistor/Condition.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

// Makers of the usual condition shapes. Every value a maker takes is bound when the condition is
// rendered with a bindings map: single values as one parameter, IN lists and BETWEEN ranges as one
// parameter per item.
class ConditionUtil
{
public:
    enum Operator : quint8 {
        Equal = 0,
        NotEqual = 1,
        Less = 2,
        LessOrEqual = 3,
        Greater = 4,
        GreaterOrEqual = 5,
        Like = 6,
        NotLike = 7,
        In = 8,
        NotIn = 9,
        Is = 10,
        IsNot = 11,
        Between = 12,
        NotBetween = 13,
    };
    enum MatchType { Exact = 0, StartsWith = 1, EndsWith = 2, Contains = 3 };
    // Every value other than Or counts as And.
    enum UnionType : quint8 { Or = 0, And = 1 };

    static QString makeOperatorString(Operator op);
    static QString makeUnionString(UnionType type);

    // LIKE escaping for the escape character "\": a "\" before every "%", "_" and "\".
    static QString escapeStringForMatch(const QString &text);
    // The escaped text with "%" added by match type.
    static QString makeMatchString(const QString &text, MatchType type);

    // Literal list and range texts: ('a','b'), (1,2), 'a' AND 'b', 1 AND 5.
    static QString makeListString(const QList<QString> &values);
    static QString makeListString(const QList<QVariant> &values);
    static QString makeListArrayString(const QList<qint64> &values);
    static QString makeBetweenString(const QList<QString> &values);
    static QString makeBetweenString(const QList<QVariant> &values);
    static QString makeBetweenArrayString(const QList<qint64> &values);

    // The comparison of the column with value by op, the value written as opt says.
    static Condition make(const QString &fieldName, const QVariant &value, Operator op,
                          Condition::Opt opt = Condition::Bind);
    // The same with any left operand; its text names the value's parameter.
    static Condition make(const Condition &left, const QVariant &value, Operator op,
                          Condition::Opt opt = Condition::Bind);

    // sql is SQL text written by code, never text from outside.
    static Condition makeRaw(const QString &fieldName, const QString &sql, Operator op);
    // "<column> LIKE :p ESCAPE '\'" with the match pattern of the value bound to :p.
    static Condition makeLike(const QString &fieldName, const QVariant &value, Operator op = Like,
                              MatchType type = Contains);
    static Condition makeIn(const QString &fieldName, const QList<QString> &values,
                            Operator op = In);
    static Condition makeIn(const QString &fieldName, const QList<QVariant> &values,
                            Operator op = In);
    static Condition makeInArray(const QString &fieldName, const QList<qint64> &values,
                                 Operator op = In);
    static Condition makeBetween(const QString &fieldName, const QList<QString> &values,
                                 Operator op = Between);
    static Condition makeBetween(const QString &fieldName, const QList<QVariant> &values,
                                 Operator op = Between);
    static Condition makeBetweenArray(const QString &fieldName, const QList<qint64> &values,
                                      Operator op = Between);
    static Condition makeIsNull(const QString &fieldName, Operator op = Is);

    // The valid conditions of the list joined by the union; each further one goes to the left of
    // those gathered so far: A, B, C give (C AND (B AND A)). Invalid when none is valid.
    static Condition unionAll(const QList<const Condition *> &conditions, UnionType type);
};

} // namespace dwel::persistor
