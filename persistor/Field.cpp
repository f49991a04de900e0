#include "persistor/Field.h"

#include "persistor/SqlUtils.h"

namespace dwel::persistor {

Field::Field(const QString &name, QMetaType::Type type, Flags flags,
             const QString &extraConstraints, const QVariant &value)
    : m_type(type), m_flags(flags), m_name(name), m_extraConstraints(extraConstraints),
      m_value(value)
{ }

QString Field::escName() const
{
    if (m_escName.isEmpty() && !m_name.isEmpty())
        m_escName = utils::escapeFieldName(m_name);
    return m_escName;
}

QMetaType::Type Field::valueType() const
{
    return m_value.metaType().isValid() ? QMetaType::Type(m_value.typeId()) : m_type;
}

bool operator==(const Field &lhs, const Field &rhs)
{
    return lhs.name() == rhs.name() && lhs.type() == rhs.type() && lhs.flags() == rhs.flags()
        && lhs.extraConstraints() == rhs.extraConstraints() && lhs.value() == rhs.value();
}

bool operator!=(const Field &lhs, const Field &rhs)
{
    return !(lhs == rhs);
}

} // namespace dwel::persistor
