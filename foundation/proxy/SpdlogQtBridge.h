#pragma once

namespace client_proxy {

// Makes spdlog's default logger one named "qt-bridge", at level trace, whose only sink
// hands every message to Qt logging in the category "default", prefixed "[spdlog] ":
// trace and debug as debug messages, info as info, warn as warning, error and
// critical as critical. The spdlog lines (the proxy selector's) thus reach whatever
// Qt message handler is installed. Call it once at start-up, before other threads log
// through spdlog: replacing spdlog's default logger is not thread-safe.
void installSpdlogQtBridge();

} // namespace client_proxy
