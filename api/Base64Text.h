#pragma once

#include <QByteArray>
#include <QString>

namespace vorlane::Base64Text {

// Strict standard Base64 first; when that fails, URL-safe Base64 read leniently
// (characters outside the alphabet skipped). Key hashes and message bodies arrive in
// either alphabet.
QByteArray decodeAny(const QString &text);

// URL-safe Base64 with "=" padding, the form of every binary value the client sends.
QString urlSafe(const QByteArray &bytes);

} // namespace vorlane::Base64Text
