#pragma once

// Registers the system's objects with the QML module dwel.vorlane (version 1.0), in the
// module's documented order, so that Qt Quick tests can register fakes under the same
// names. Call after Application::start() (the singletons are objects start-up made) and
// before the main window is loaded. The singletons stay owned by C++.
void qmlRegisterTypes();
