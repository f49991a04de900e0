/*
 * Sets up one account's client and turns its asynchronous calls into blocking ones that return
 * false on time-out. setUp() must succeed first, since it creates the client on the session's
 * engine; logIn() then gives it a session for encrypted requests.
 */
#include "TestClient.h"

#include <QSignalSpy>
#include <QTest>

bool TestClient::setUp(const QString &serverUrl, QString *error)
{
    if (!session.create(error))
        return false;
    client = std::make_unique<vorlane::ApiClient>(&session.engine());
    client->setServerUrl(serverUrl);
    client->setQueue(&queue);
    client->setOnline(true);
    client->setReady(true);
    return true;
}

bool TestClient::logIn()
{
    QSignalSpy loggedIn(client.get(), &vorlane::ApiClient::loggedIn);
    client->logIn();
    return loggedIn.wait(kTimeoutMs);
}

bool TestClient::run(vorlane::Request *request,
                     const std::function<void(vorlane::Request *)> &onFinished)
{
    bool done = false;
    request->onFinished([&done, request, onFinished] {
        onFinished(request);
        done = true;
    });
    client->send(request, true);
    return QTest::qWaitFor([&done] { return done; }, kTimeoutMs);
}

bool TestClient::call(vorlane::Request *request, vorlane::Response *response, QString *errorText)
{
    bool transferOk = false;
    QString text;
    // The response is filled even after a transfer error. The result covers the transfer alone: a
    // refusal by the server still returns true and has to be looked for in response.
    const bool ended = run(request, [&](vorlane::Request *finished) {
        transferOk = finished->errors().isEmpty();
        text = finished->errorString();
        response->fromJson(client->getJsonResponse(finished, true));
    });
    if (errorText)
        *errorText = ended ? text : QStringLiteral("timed out");
    return ended && transferOk;
}
