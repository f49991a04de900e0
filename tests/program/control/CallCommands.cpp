/*
 * Builds the table of call commands for the control server. An entry is a lambda that takes the
 * command's JSON object and returns the answer, with "ok" and, on a refusal, "error". The commands
 * reach a call from two sides: through the messenger's call manager, and through the call window,
 * whose QML properties they read or set. The window is looked up anew for each command that needs
 * it, so its absence is an ordinary case there. The lambdas keep the messenger or its call manager
 * as plain pointers, and both have to outlive the table.
 */
#include "CallCommands.h"
#include "ScreenshotFile.h"

#include "calls/BaseCallTransport.h"
#include "calls/CallManager.h"
#include "calls/WebRtcCall.h"
#include "database/DatabaseManager.h"
#include "messenger/Messenger.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/call.qpb.h"
#include "proto/callreport.qpb.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>

using dwel::persistor::QProtobufPersistObject;

namespace {

// The text in error is read as Latin-1, so keep it plain ASCII; it is ignored when ok is true.
QJsonObject callAnswer(bool ok, const char *error = "")
{
    if (ok)
        return {{QStringLiteral("ok"), true}};
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QLatin1String(error)}};
}

// Finds the window by its object name, so the name given to the window and the one here must stay
// equal. A hidden window is found too, which is why callers that need it on screen ask isVisible()
// themselves. Null when there is none.
QQuickWindow *callWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("callWindow"))
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// Ids and times go out as decimal strings: a JSON number read as a double is exact only up to
// 9007199254740992 (2^53).
QJsonObject callRecordJson(const Proto::Call &call)
{
    return {{QStringLiteral("sessionId"), call.sessionId()},
            {QStringLiteral("contact"), call.contactPkHash()},
            {QStringLiteral("callId"), QString::number(call.callId())},
            {QStringLiteral("incoming"), call.incoming()},
            {QStringLiteral("startedAt"), QString::number(call.startedAt())},
            {QStringLiteral("voiceStartedAt"), QString::number(call.voiceStartedAt())},
            {QStringLiteral("connectedTime"), QString::number(call.connectedTime())},
            {QStringLiteral("endTime"), QString::number(call.endTime())},
            {QStringLiteral("duration"), QString::number(call.duration())}};
}

QJsonObject callStateCommand(vorlane::Messenger *messenger)
{
    vorlane::CallManager *calls = messenger->calls();
    QJsonObject state {{QStringLiteral("ok"), true},
                       {QStringLiteral("active"), calls->activeCall()},
                       {QStringLiteral("waiting"), calls->waitingCall()}};
    QQuickWindow *window = callWindow();
    state.insert(QStringLiteral("window"), window != nullptr);
    // Without a window the answer ends here with "window" false, and the keys below are absent,
    // not empty.
    if (!window)
        return state;
    const QString session = window->property("sessionId").toString();
    state.insert(QStringLiteral("visible"), window->isVisible());
    state.insert(QStringLiteral("sessionId"), session);
    state.insert(QStringLiteral("pageLoaded"), window->property("pageLoaded").toBool());
    // The window's own connection mark: its status line and the call's record follow it.
    state.insert(QStringLiteral("windowConnected"), window->property("isConnected").toBool());
    state.insert(QStringLiteral("connectionState"), window->property("connectionState").toString());
    state.insert(QStringLiteral("iceState"), window->property("iceState").toString());
    // The end screen, and the length it shows of an answered call (-1: none).
    state.insert(QStringLiteral("ending"), window->property("ending").toBool());
    // The property is read as a double and cut to a whole number: 12.9 goes out as 12, and -1
    // stays -1.
    state.insert(QStringLiteral("endedDuration"),
                 qint64(window->property("endedDuration").toDouble()));
    // Looked up by the window's session. Without a transport the key is left out, so no number can
    // be mistaken for a state.
    if (auto *transport = calls->transport(session))
        state.insert(QStringLiteral("bridgeIceState"), int(transport->webRtcCall()->iceState()));
    return state;
}

QJsonObject callGrabCommand(const QJsonObject &arguments)
{
    QQuickWindow *window = callWindow();
    // grabWindow() can also draw a window that is not on screen, so visibility is checked first; a
    // picture then shows a window that was really shown.
    if (!window || !window->isVisible())
        return callAnswer(false, "no call window is shown");
    const QImage image = window->grabWindow();
    if (image.isNull())
        return callAnswer(false, "the window did not render");
    if (!writeScreenshot(image, arguments.value(QStringLiteral("path")).toString()))
        return callAnswer(false, "the picture was not written");
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("width"), image.width()},
            {QStringLiteral("height"), image.height()}};
}

// The record of a session, or the latest record when no session is named.
QSharedPointer<Proto::Call> callRecord(vorlane::Messenger *messenger, const QString &session)
{
    if (!session.isEmpty())
        return QProtobufPersistObject::cast<Proto::Call>(
            messenger->db()->calls()->loadByUnique(QStringLiteral("sessionId"), session));
    QSharedPointer<Proto::Call> latest;
    // Loads the stored calls and keeps the latest start, so the cost grows with the history. With
    // starts 100, 300 and 300 the second is kept, since only a later one replaces it; with no
    // calls the result stays null.
    for (const auto &object : messenger->db()->calls()->load()) {
        const auto call = QProtobufPersistObject::cast<Proto::Call>(object);
        if (call && (!latest || call->startedAt() > latest->startedAt()))
            latest = call;
    }
    return latest;
}

QJsonObject recordCommand(vorlane::Messenger *messenger, const QJsonObject &arguments)
{
    const auto call
        = callRecord(messenger, arguments.value(QStringLiteral("sessionId")).toString());
    if (!call)
        return callAnswer(false, "no call record of that session");
    QJsonObject answer = callRecordJson(*call);
    answer.insert(QStringLiteral("ok"), true);
    // The report is found by the record's call id, not by the session. A missing report is no
    // failure: the answer stays ok, with "reportStored" false.
    const auto report = QProtobufPersistObject::cast<Proto::CallReport>(
        messenger->db()->callReports()->loadByUnique(QStringLiteral("callId"),
                                                     QString::number(call->callId())));
    answer.insert(QStringLiteral("reportStored"), report != nullptr);
    return answer;
}

} // namespace

QHash<QString, ControlServer::Command> callCommands(vorlane::Messenger *messenger)
{
    vorlane::CallManager *calls = messenger->calls();
    return {
        // Places a one-to-one call: {"to": key hash}.
        {QStringLiteral("call"),
         [calls](const QJsonObject &arguments) {
             // The answer says only that the request was handed over; how the call fares has to be
             // asked with "callState".
             calls->makeDirectCall(arguments.value(QStringLiteral("to")).toString());
             return callAnswer(true);
         }},
        // Picks up the ringing call, as the incoming-call panel does.
        {QStringLiteral("pickUp"),
         [calls](const QJsonObject &) {
             // pickActiveCall() takes no session and its outcome is not seen here, so an empty
             // waiting slot is refused beforehand.
             if (calls->waitingCall().isEmpty())
                 return callAnswer(false, "no call is ringing");
             calls->pickActiveCall();
             return callAnswer(true);
         }},
        // Hangs up the call of the call window, as its button does.
        {QStringLiteral("hangUp"),
         [calls](const QJsonObject &) {
             QQuickWindow *window = callWindow();
             if (!window)
                 return callAnswer(false, "no call window");
             // The session comes from the window, so the call named here is the one the window
             // shows.
             calls->hangActiveCall(window->property("sessionId").toString());
             return callAnswer(true);
         }},
        // Switches the call window's camera as its button does: {"on"}.
        {QStringLiteral("camera"),
         [](const QJsonObject &arguments) {
             QQuickWindow *window = callWindow();
             // A window that has no object in pageLocal gives null as well and is answered like a
             // missing window.
             QObject *local = window ? window->property("pageLocal").value<QObject *>() : nullptr;
             if (!local)
                 return callAnswer(false, "no call window");
             // A missing "on", or one that is not a boolean, reads as false and so switches the
             // camera off.
             local->setProperty("enableVideo", arguments.value(QStringLiteral("on")).toBool());
             return callAnswer(true);
         }},
        // The call slots and, when there is a call window, its session and its page's states.
        {QStringLiteral("callState"),
         [messenger](const QJsonObject &) {
             return callStateCommand(messenger);
         }},
        // The shown call window as a PNG file: {"path"}.
        {QStringLiteral("grabCallWindow"),
         [](const QJsonObject &arguments) {
             return callGrabCommand(arguments);
         }},
        // The history record of a session (the latest record without one) and whether its call
        // report is still stored: {"sessionId"}.
        {QStringLiteral("callRecord"),
         [messenger](const QJsonObject &arguments) {
             return recordCommand(messenger, arguments);
         }},
    };
}
