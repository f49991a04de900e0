#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

// An immutable SQL condition tree from which persistors write the WHERE text of their statements.
//
// A leaf holds a value and how to write it; an inner node holds a left operand, operator text and
// a right operand. A comparison is a node whose left leaf names a column and whose right leaf holds
// the value; a union joins conditions with "AND" or "OR". Copies share their subtrees.
//
// Rendering with a bindings map writes a bound value as a named parameter ":<column>_binding<N>",
// N the smallest number not yet a key of the map, and records the value under it; the caller binds
// the map to its statement. Values from outside must be bound (Bind, BindInline, BindList,
// BindRange); Literal and Raw are for text written by code.
class Condition
{
public:
    enum Opt : quint8 {
        Literal = 0, // the value as an SQL literal
        Bind = 1, // a named parameter
        BindInline = 2, // a named parameter that replaces every "{BIND}" in the operator text
        Raw = 3, // a QString value written verbatim
        BindList = 4, // a list value: a parenthesised list of named parameters, for IN
        BindRange = 5, // a list value: named parameters joined by AND, for BETWEEN
    };

    // The marker that a BindInline value replaces in the operator text: "{BIND}".
    static const QString bindInlineName;

    // The empty condition; invalid.
    Condition() = default;
    // A leaf.
    Condition(const QVariant &value, Opt opt);
    Condition(const Condition &left, const QString &op, const Condition &right);
    // A node whose right operand is the leaf of value and opt.
    Condition(const Condition &left, const QString &op, const QVariant &value, Opt opt);
    // A comparison of the column fieldName with the leaf of value and opt.
    Condition(const QString &fieldName, const QString &op, const QVariant &value, Opt opt);

    // A leaf is valid when its value has a type; a node when its chain of right operands ends in a
    // valid leaf and none of the nodes on the way has an empty operator.
    bool isValid() const;
    // Whether other is a copy of this condition: the same tree, so the same condition (trees are
    // immutable). Conditions built apart compare unequal even when they read the same.
    bool sharesTree(const Condition &other) const;
    // Empty for a Raw leaf, else the value's text as an identifier.
    QString escapedValue() const;

    // The tokens joined with single spaces; empty for an invalid condition. Without a map, bound
    // values are written as literals (for diagnostics).
    QString toString(QMap<QString, QVariant> *bindings = nullptr) const;

    QSharedPointer<const Condition> left() const { return m_left; }
    QString op() const { return m_op; }
    QSharedPointer<const Condition> right() const { return m_right; }
    QVariant value() const { return m_value; }
    Opt opt() const { return m_opt; }

private:
    // Appends the condition's tokens to text (first: no token written yet). asValue: this leaf is
    // a node's right operand; fieldName: the column its parameters are named after.
    void appendTokens(QString &text, bool &first, QMap<QString, QVariant> *bindings, bool asValue,
                      const QString &fieldName) const;
    QString leafToken(QMap<QString, QVariant> *bindings, bool asValue,
                      const QString &fieldName) const;
    // The column name under which the right operand's parameters are named.
    QString parameterBaseName() const;

    QSharedPointer<const Condition> m_left;
    QString m_op;
    QSharedPointer<const Condition> m_right;
    QVariant m_value;
    Opt m_opt = Literal;
};

} // namespace dwel::persistor

Q_DECLARE_METATYPE(dwel::persistor::Condition)
