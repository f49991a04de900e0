#pragma once

#include <QString>

namespace core {

// Whether name is a single path component that stays inside the folder it is joined to: not
// empty, not "." or "..", at most 255 characters, and without '/', '\' or control characters.
bool isPlainFileName(const QString &name);
// A name that is one path component whatever a peer sent: the characters that steer the text's
// direction go (dwel::text::withoutDirectionControls), the characters \ / : * ? " < > | and
// control characters become "_", and so do leading dots (no hidden file); a name that is empty,
// blank or only dots becomes "untitled"; the name is cut to 200 UTF-8 bytes keeping its suffix
// where it can (dwel::text::cutKeepingSuffix). Linear in the name's length.
QString cleanFileName(const QString &name);

} // namespace core
