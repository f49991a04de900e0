#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes of the tests.

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes bytes as the whole file, made or truncated; true when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes);
// The file's SHA-256 in lower-case hex, read in pieces; empty when it cannot be read.
QString sha256Of(const QString &path);
