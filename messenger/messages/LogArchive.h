#pragma once

#include <QString>

namespace vorlane {

// The archive of the program's logs that goes to support.
namespace LogArchive {

// Packs the log files of logsFolder (regular files named "*.log" or rotated "*.log.<n>"; nothing
// else of the folder, no link, no configuration) into a new archive at archivePath, which
// replaces an older one only when the new one is complete. Returns archivePath, or an empty text
// when no archive could be written or there was no log file to pack.
QString write(const QString &logsFolder, const QString &archivePath);

// Whether a file name is one of the logger's files.
bool isLogFileName(const QString &name);

} // namespace LogArchive

} // namespace vorlane
