#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

// Indented JSON for one log line, as NUL-terminated UTF-8, never null; bytes that are not JSON
// give an empty string. Each overload renders into a buffer of its own per thread: the pointer
// stays valid until that overload's next call on the same thread, so use it within the statement
// that logs it.
const char *logJsonFmt(const QVariantMap &map);
const char *logJsonFmt(const QJsonObject &object);
const char *logJsonFmt(const QJsonDocument &document);
const char *logJsonFmt(const QByteArray &json);
