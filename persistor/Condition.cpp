/*
 * Renders a condition tree as SQL text in one recursive walk that toString() starts. For a node,
 * appendTokens() writes the left operand, the operator and the right operand; leafToken() writes
 * the leaves. Left leaves come out as identifiers or raw SQL, right leaves as values. The bindings
 * map is shared by the whole walk, which keeps parameter names distinct across the tree.
 */
#include "persistor/Condition.h"

#include "persistor/SqlUtils.h"

namespace dwel::persistor {

namespace {

// Binds value under ":<fieldName>_binding<N>" for the smallest N from first up that the map does
// not hold yet, and leaves first past it, so that the items of a list are named in one pass.
QString bindParameter(QMap<QString, QVariant> *bindings, const QString &fieldName,
                      const QVariant &value, int &first)
{
    // With ":id_binding0" already in the map, the list 7, 8 gets ":id_binding1" and
    // ":id_binding2".
    for (;; ++first) {
        const QString name = u':' + fieldName + QLatin1String("_binding") + QString::number(first);
        if (!bindings->contains(name)) {
            bindings->insert(name, value);
            ++first;
            return name;
        }
    }
}

// Tokens are written one space apart.
void appendToken(QString &text, bool &first, const QString &token)
{
    if (!first)
        text += u' ';
    text += token;
    first = false;
}

} // namespace

const QString Condition::bindInlineName = QStringLiteral("{BIND}");

Condition::Condition(const QVariant &value, Opt opt) : m_value(value), m_opt(opt) { }

// Only the two top nodes are copied; what lies below them is shared through the pointers.
Condition::Condition(const Condition &left, const QString &op, const Condition &right)
    : m_left(QSharedPointer<const Condition>::create(left)), m_op(op),
      m_right(QSharedPointer<const Condition>::create(right))
{ }

Condition::Condition(const Condition &left, const QString &op, const QVariant &value, Opt opt)
    : Condition(left, op, Condition(value, opt))
{ }

// Bind on the column leaf creates no parameter, because a left operand is written as an
// identifier.
Condition::Condition(const QString &fieldName, const QString &op, const QVariant &value, Opt opt)
    : Condition(Condition(QVariant(fieldName), Bind), op, Condition(value, opt))
{ }

bool Condition::isValid() const
{
    // Nodes carry no value of their own, so the walk goes right until it meets one that does.
    const Condition *current = this;
    while (!current->m_value.isValid()) {
        if (current->m_op.isEmpty() || !current->m_right)
            return false;
        current = current->m_right.data();
    }
    return true;
}

bool Condition::sharesTree(const Condition &other) const
{
    // The operands are compared by address, without a walk down the tree. In a leaf both pointers
    // are null, so option and value decide.
    return m_left == other.m_left && m_right == other.m_right && m_op == other.m_op
        && m_opt == other.m_opt && m_value == other.m_value;
}

QString Condition::escapedValue() const
{
    return m_opt == Raw ? QString() : utils::escapeFieldName(m_value.toString());
}

QString Condition::toString(QMap<QString, QVariant> *bindings) const
{
    QString text;
    bool first = true;
    // The root counts as no one's right operand, so a lone leaf is written as an identifier or raw
    // text, not as a parameter.
    appendTokens(text, first, bindings, false, {});
    return text;
}

void Condition::appendTokens(QString &text, bool &first, QMap<QString, QVariant> *bindings,
                             bool asValue, const QString &fieldName) const
{
    // This check also guarantees that m_right is set when it is dereferenced below.
    if (!isValid())
        return;
    if (m_value.isValid()) {
        appendToken(text, first, leafToken(bindings, asValue, fieldName));
        return;
    }
    // Each node has its own parentheses, so mixed AND and OR keep the grouping of the tree.
    appendToken(text, first, QStringLiteral("("));
    if (m_left)
        m_left->appendTokens(text, first, bindings, false, {});
    // The operator text says where the value goes: "LIKE {BIND}" becomes "LIKE :name_binding0",
    // and no right-hand token follows.
    if (m_right->m_opt == BindInline && m_right->m_value.isValid()) {
        QString op = m_op;
        op.replace(bindInlineName, m_right->leafToken(bindings, true, parameterBaseName()));
        appendToken(text, first, op);
    } else {
        appendToken(text, first, m_op);
        // A right operand that is itself a node ignores the last two arguments and names its
        // parameters after its own left leaf.
        m_right->appendTokens(text, first, bindings, true, parameterBaseName());
    }
    appendToken(text, first, QStringLiteral(")"));
}

QString Condition::parameterBaseName() const
{
    // Every bound value gets a parameter, also beside raw SQL or a sub-expression, so that no value
    // is ever written into the statement text.
    const QString name = m_left && m_left->m_value.isValid()
        ? utils::escapeFieldName(m_left->m_value.toString())
        : QString();
    return name.isEmpty() ? QStringLiteral("value") : name;
}

QString Condition::leafToken(QMap<QString, QVariant> *bindings, bool asValue,
                             const QString &fieldName) const
{
    // A Raw value of another type is not written verbatim; as a right operand it ends up as a
    // literal.
    if (m_opt == Raw && m_value.typeId() == QMetaType::QString)
        return m_value.toString();
    if (!asValue)
        return utils::escapeFieldName(m_value.toString());

    const bool bind = bindings && !fieldName.isEmpty();
    int first = 0;
    switch (m_opt) {
    case Bind:
    case BindInline:
        return bind ? bindParameter(bindings, fieldName, m_value, first)
                    : utils::variantToString(m_value);
    case BindList:
    case BindRange: {
        // For the field name id, the values 3 and 5 give "(:id_binding0,:id_binding1)" as a list
        // and ":id_binding0 AND :id_binding1" as a range. An empty list gives "()", which SQLite
        // accepts after IN as an empty set.
        QList<QString> items;
        for (const QVariant &item : m_value.toList())
            items.append(bind ? bindParameter(bindings, fieldName, item, first)
                              : utils::variantToString(item));
        return m_opt == BindList ? u'(' + items.join(u',') + u')'
                                 : items.join(QStringLiteral(" AND "));
    }
    case Literal:
    case Raw:
        break;
    }
    return utils::variantToString(m_value);
}

} // namespace dwel::persistor
