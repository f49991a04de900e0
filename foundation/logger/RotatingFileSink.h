#pragma once

#include "foundation/logger/FileSink.h"

namespace dwel::logger {

// A file sink that keeps its file below a size limit by rotation.
//
// Before a line would take the file past maxFileSize bytes (0 or less: no
// limit), the live file N becomes N.1, older backups shift up by one, and N.M
// (M = maxFiles, the number of files kept including the live one) is deleted.
// With maxFiles 1 the file is never rotated; with 0 or less no backup is ever
// deleted. An empty file is never rotated, so a single long line still lands.
// A file already larger than the limit when the sink opens it is rotated at once.
class RotatingFileSink : public FileSink
{
public:
    RotatingFileSink(const QString &filePath, int maxFileSize, int maxFiles);

    void write(const DebugMessage &message) override;

private:
    void checkRotation(const DebugMessage &message);
    void rotate();

    int m_maxFileSize;
    int m_maxFiles;
};

} // namespace dwel::logger
