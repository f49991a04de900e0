#pragma once

#include <QJsonObject>
#include <QString>

// Log forms of what a call carries. Session descriptions and ICE candidates name the
// addresses and the media keys of a call, and the gateway's requests carry its credentials:
// none of them reaches the log in full.
namespace vorlane::calls::LogRedaction {

// "<kind>, <n> bytes": the kind of a session description or candidate and its size only.
QString summary(const QString &kind, const QString &text);

// A copy of a gateway or signalling object for the log, at every depth: the values of
// "apisecret", "pin" and "secret" masked, every "sdp" and "candidate" text replaced by its
// summary.
QJsonObject redacted(const QJsonObject &object);

// A line of the call page's own log or console with the ICE passwords of session descriptions
// and the TURN credentials masked: the page logs what it was handed, and a redacted line keeps
// its shape.
QString redactedPageLine(const QString &line);

// A short tag of a call session id (the start of its SHA-256 in hex): lines of one session
// can be matched without the id, which grants access to the session, reaching the log.
QString tag(const QString &sessionId);

} // namespace vorlane::calls::LogRedaction
