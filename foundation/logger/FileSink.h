#pragma once

#include "foundation/logger/IODeviceSink.h"

class QFile;

namespace dwel::logger {

// Appends lines to a text file, buffered until flush() or destruction.
//
// The path may hold a time placeholder "%{time <format>}", replaced by the
// current local time in that format ("yyyyMMdd_hhmmss" when none is given); with
// several placeholders only the last one is replaced. A file that cannot be
// opened is reported once on standard error and the sink then writes nothing.
class FileSink : public IODeviceSink
{
public:
    explicit FileSink(const QString &filePath);
    ~FileSink() override;

    bool flush() override;

protected:
    QFile *file() const;
    // Opens the file write-only for appending as text, creating it when missing.
    bool open();
};

} // namespace dwel::logger
