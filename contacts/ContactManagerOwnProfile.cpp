/*
 * Sends the account's own profile fields to the server in one PatchUsersMeRequest and logs when
 * the answer was read successfully. The method returns before the reply arrives and changes no
 * local profile data itself.
 */
#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/UserRequests.h"
#include "contacts/ContactManagerLogging.h"

#include <QPointer>

namespace vorlane {

void ContactManager::sendMyProfile(const QString &name, const QString &organisation,
                                   const QString &position, const QString &avatar)
{
    // Logs only whether each field is filled, which keeps the personal values out of the log.
    qCDebug(lcContactManager) << "sendMyProfile" << !name.isEmpty() << !organisation.isEmpty()
                              << !position.isEmpty() << !avatar.isEmpty();
    auto *request = new PatchUsersMeRequest(name, organisation, position, avatar);
    QPointer<ContactManager> self(this);
    request->onFinished([self, request] {
        if (!self)
            return;
        PatchUsersMeResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "PatchUsersMeRequest"))
            return;
        qCDebug(lcContactManager) << "operator()"
                                  << "PatchUsersMeRequest result";
    });
    m_net->send(request);
}

} // namespace vorlane
