/*
 * Turns the card into a map keyed by field name for the interface, leaving out lastSeen.
 */
#include "contacts/ContactImportCard.h"

namespace vorlane {

QVariantMap ContactImportCard::toVariantMap() const
{
    return {{QStringLiteral("pkHash"), pkHash},
            {QStringLiteral("name"), name},
            {QStringLiteral("organization"), organization},
            {QStringLiteral("position"), position}};
}

} // namespace vorlane
