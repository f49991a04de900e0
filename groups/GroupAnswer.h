#pragma once

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "groups/GroupManagerLogging.h"

namespace vorlane::GroupAnswer {

// Reads the decrypted answer of a finished group request into response. False, with the
// critical line "<what>:" and the request's errors or the server's code and message, when the
// request failed or the server refused it.
template<typename ResponseType>
bool read(NetworkManager *net, dwel::network::Request *request, ResponseType *response,
          const char *what)
{
    if (!request->errors().isEmpty()) {
        qCCritical(lcGroupManager).noquote() << what << ":" << request->errorString(false);
        return false;
    }
    response->fromJson(net->api()->getJsonResponse(request, true));
    if (response->errorCode() != 0 || response->isError()) {
        qCCritical(lcGroupManager).noquote()
            << what << ":" << response->errorCode() << ":" << response->errorMessage();
        return false;
    }
    return true;
}

} // namespace vorlane::GroupAnswer
