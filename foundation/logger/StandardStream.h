#pragma once

#include <QString>

#include <cstdio>

namespace dwel::logger::StandardStream {

// Writes the text in UTF-8 and an end of line to the stream, then flushes it.
void writeLine(std::FILE *stream, const QString &text);

} // namespace dwel::logger::StandardStream
