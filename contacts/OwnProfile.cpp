/*
 * Sends the user's profile fields to the server in a patch request and logs the outcome. The call
 * returns at once; the answer is handled in a callback, which changes no account data and does not
 * retry.
 */
#include "contacts/ContactManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/UserRequests.h"
#include "contacts/ContactManagerLogging.h"

#include <QPointer>

namespace vorlane {

void ContactManager::sendMyProfile(const QString &name, const QString &organisation,
                                   const QString &position, const QString &avatar)
{
    qCDebug(lcContactManager) << "sendMyProfile" << !name.isEmpty() << !organisation.isEmpty()
                              << !position.isEmpty() << !avatar.isEmpty();
    auto *request = new PatchUsersMeRequest(name, organisation, position, avatar);
    QPointer<ContactManager> self(this);
    request->onFinished([self, request] {
        if (!self)
            return;
        // Failure is checked in two stages: a request that failed in transport is dropped before
        // its body is parsed, and a delivered answer may still carry an error code of its own.
        if (!request->errors().isEmpty()) {
            qCCritical(lcContactManager) << "operator()"
                                         << "PatchUsersMeRequest:" << request->errorString(false);
            return;
        }
        PatchUsersMeResponse response;
        response.fromJson(self->m_net->api()->getJsonResponse(request, true));
        if (response.isError()) {
            qCCritical(lcContactManager)
                << "operator()"
                << "PatchUsersMeRequest:" << response.errorCode() << ":" << response.errorMessage();
            return;
        }
        qCDebug(lcContactManager) << "operator()"
                                  << "PatchUsersMeRequest result";
    });
    m_net->send(request);
}

} // namespace vorlane
