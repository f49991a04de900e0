#pragma once

#include <QStringList>

namespace vorlane {

// The file name suffixes (lower case, without the dot) of the files sent as pictures and as
// videos; any other file goes as a document. The composer sorts picked files by them and the
// file pickers offer them.
namespace MediaFileNames {

const QStringList &pictureSuffixes();
const QStringList &videoSuffixes();

} // namespace MediaFileNames

} // namespace vorlane
