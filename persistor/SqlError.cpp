/*
 * Pairs a result code with its message; code 5 with "busy" prints as (5) busy.
 */
#include "persistor/SqlError.h"

namespace dwel::persistor {

SqlError::SqlError(int code, const QString &message) : m_code(code), m_message(message) { }

QString SqlError::toString() const
{
    return QStringLiteral("(%1) %2").arg(m_code).arg(m_message);
}

} // namespace dwel::persistor
