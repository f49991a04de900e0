#pragma once

#include "foundation/network/HttpRequest.h"

#include <QJsonObject>

namespace dwel::network {
class RequestManager;
}

// What a request held when its finished() came, and what happened to it after.
struct RequestResult
{
    int finishedCount = 0;
    dwel::network::Request::Status status = dwel::network::Request::New;
    int statusCode = 0;
    QString statusMessage;
    QList<dwel::network::Error> errors;
    QByteArray content;
    bool deleted = false;

    // The body read as a JSON object (the echo routes answer with one).
    QJsonObject json() const;
    // code/domain of each error, e.g. "203/qt 404/http".
    QString errorCodes() const;
};

// Sends the request through the manager and waits (event loop running) until it
// finished, or timeoutMs passed; then lets deferred deletions run.
RequestResult runRequest(dwel::network::RequestManager &manager,
                         dwel::network::HttpRequest *request, bool useQueue = true,
                         int timeoutMs = 60000);
