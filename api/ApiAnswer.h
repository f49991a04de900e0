#pragma once

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "foundation/network/NetworkRequest.h"

#include <QLoggingCategory>

namespace vorlane::ApiAnswer {

// Reads the decrypted answer of a finished request into response. False, with the critical line
// "<what>:" and the request's errors or the server's code and message in category, when the
// request failed or the server refused it (or sent no result); false with a debug line when the
// queue dropped it (the program closing, a reset).
template<typename ResponseType>
bool read(NetworkManager *net, dwel::network::Request *request, ResponseType *response,
          const QLoggingCategory &category, const char *what)
{
    if (request->isDropped()) {
        qCDebug(category).noquote() << what << ": dropped with the queue";
        return false;
    }
    if (!request->errors().isEmpty()) {
        qCCritical(category).noquote() << what << ":" << request->errorString(false);
        return false;
    }
    response->fromJson(net->api()->getJsonResponse(request, true));
    if (response->isError()) {
        qCCritical(category).noquote()
            << what << ":" << response->errorCode() << ":" << response->errorMessage();
        return false;
    }
    return true;
}

} // namespace vorlane::ApiAnswer
