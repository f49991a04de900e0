#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>

class QUrl;

namespace dwel::network {

// Categories of the HTTP request layer; all are enabled from debug level up.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork) // "dwel.network": the request queue
Q_DECLARE_LOGGING_CATEGORY(lcRequestManager) // "dwel.network.RequestManager"
Q_DECLARE_LOGGING_CATEGORY(lcHttpRequestManager) // "dwel.network.HttpRequestManager"

// The part of a URL that may appear in a log line: its path alone. Query strings,
// user info and fragments can carry tokens, so they never reach the log.
QString loggablePath(const QUrl &url);

// The text with every spelling of the given URLs replaced by their loggable path; for
// error texts of the network layer, which name the whole URL.
QString withLoggableUrls(QString text, const QList<QUrl> &urls);

} // namespace dwel::network
