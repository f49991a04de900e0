/*
 * Sends one request and copies its outcome into a RequestResult from within the finished()
 * callback, since the request may already be gone by the time the event loop returns.
 */
#include "RequestRunner.h"

#include "foundation/network/RequestManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <memory>

using dwel::network::Error;
using dwel::network::HttpRequest;

QJsonObject RequestResult::json() const
{
    return QJsonDocument::fromJson(content).object();
}

QString RequestResult::errorCodes() const
{
    QStringList codes;
    for (const Error &error : errors)
        codes.append(
            QStringLiteral("%1/%2").arg(error.code).arg(QString::fromLatin1(error.domain)));
    return codes.join(QLatin1Char(' '));
}

RequestResult runRequest(dwel::network::RequestManager &manager, HttpRequest *request,
                         bool useQueue, int timeoutMs)
{
    // Shared with the callback, so a finished() that comes after the timeout still writes to live
    // memory and not to a dead stack frame.
    auto result = std::make_shared<RequestResult>();
    const QPointer<HttpRequest> guard(request);
    request->onFinished([result, request] {
        ++result->finishedCount;
        result->status = request->status();
        result->statusCode = request->responseStatusCode();
        result->statusMessage = request->responseStatusMessage();
        result->errors = request->errors();
        result->content = request->responseContent();
    });
    manager.send(request, useQueue);
    if (!QTest::qWaitFor([&] { return result->finishedCount > 0; }, timeoutMs))
        qWarning() << "runRequest: no finished() within" << timeoutMs << "ms";
    // The wait may end before a deleteLater() posted at the finish is handled; running it here
    // makes the guard's answer definite.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    result->deleted = guard.isNull();
    return *result;
}
