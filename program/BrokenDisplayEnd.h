#pragma once

#include <functional>

// The end of the program where its X connection breaks (a forwarded display whose connection
// closed, the session's X server gone at logout). Qt then ends the process with exit(1), from its
// event loop or through Xlib's I/O error handler on whichever thread met the error, and the
// static destructors run beside the program's threads and call into the broken connection again
// (the process crashes). Installed, this closes the stores on the GUI thread first and ends the
// process at once with 1: from an exit handler for Qt's exit (put first in line by the warning
// Qt writes before it), and from an Xlib I/O error handler
// of its own, which on another thread leaves the end to the GUI thread (and ends the process
// itself should the GUI thread not do so within the bound). GUI thread; one per process.
namespace BrokenDisplayEnd {

// Once the application object exists and the stores are open.
void install(std::function<void()> closeStores);
// As the event loop returns, before the log's message handler goes: the ordinary end takes over.
void uninstall();

} // namespace BrokenDisplayEnd
