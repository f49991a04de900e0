#pragma once

#include <QByteArray>
#include <QString>

// Base64 helpers for key hashes, which peers and the server write in either alphabet. Pure; any
// thread.
namespace Utils {

// Strict standard Base64 first; when that fails, URL-safe Base64 read leniently (characters
// outside the alphabet skipped). Never fails; empty text gives empty bytes. The byte form reads
// its argument as UTF-8 text.
QByteArray decodeBase64(const QString &text);
QByteArray decodeBase64(const QByteArray &text);

// The decoded bytes re-encoded with "=" padding: URL-safe, or standard.
QByteArray normalizeBase64Url(const QByteArray &text);
QByteArray normalizeBase64(const QByteArray &text);

// True when both texts decode to the same bytes. Texts that decode to nothing equal nothing, not
// even each other: an empty or undecodable key hash must never name somebody.
bool isSameBase64(const QString &a, const QString &b);

// The one stored form of a key hash (URL-safe Base64 with "=" padding of a 32-byte digest); empty
// when the text in either alphabet is not such a hash.
QString normalizePkHash(const QString &text);
QString normalizePkHash(const QByteArray &text);

} // namespace Utils
