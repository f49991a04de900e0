#pragma once

#include <QString>

namespace core {

// Whether name is a single path component that stays inside the folder it is joined to: not
// empty, not "." or "..", at most 255 characters, and without '/', '\' or control characters.
bool isPlainFileName(const QString &name);

} // namespace core
