#pragma once

#include <QString>

namespace vorlane {

// The text of the support message that device linking sends with the log archive: the user's
// words, an empty line, the technical block, an empty line and the footer.
namespace SupportMessageText {

// Three lines, each ending with "\n": the system locale and time zone, the program's version
// with its build number, and the operating system with the CPU architecture.
QString technicalBlock();
// The footer in the user's language; English while no translation provides it.
QString footer();
QString compose(const QString &message);

} // namespace SupportMessageText

} // namespace vorlane
