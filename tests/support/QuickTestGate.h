#pragma once

class QObject;

// Every Qt Quick test runner of the project runs through this: the test log goes to standard
// output as usual and to a file, which is read after the run, and a warning, critical or fatal
// line in it fails the run (a QML warning is a failure; one line of Qt's that stops nothing is let
// by, QuickTestGate.cpp). A warning a test expects is declared with ignoreWarning() and so never
// reaches the log. When the caller names outputs of its own ("-o"), the run is left as it is.
namespace quicktestgate {

// quick_test_main_with_setup(argc, argv, name, qmlDirectory, setup) under the gate.
int run(int argc, char **argv, const char *name, const char *qmlDirectory, QObject *setup);

} // namespace quicktestgate
