#pragma once

#include "ApiTestSession.h"

#include "api/ApiClient.h"
#include "api/Request.h"
#include "api/Response.h"
#include "foundation/network/RetryRequestQueue.h"

#include <functional>
#include <memory>

// One account's client talking to the stand-in server: its keys, its queue, online and
// ready. Waits are generous so that a loaded machine passes.
struct TestClient
{
    static constexpr int kTimeoutMs = 60000;

    ApiTestSession session;
    dwel::network::RetryRequestQueue queue;
    std::unique_ptr<vorlane::ApiClient> client;

    bool setUp(const QString &serverUrl, QString *error);
    bool logIn();
    // Sends the request and waits for its end; onFinished reads the answer.
    bool run(vorlane::Request *request, const std::function<void(vorlane::Request *)> &onFinished);
    // Sends the request and reads its answer, decrypted, into response; false on a
    // transfer error (errorText then holds it) or time-out.
    bool call(vorlane::Request *request, vorlane::Response *response, QString *errorText = nullptr);
    QString pkHash() const { return QString::fromLatin1(client->pkHash()); }
};
