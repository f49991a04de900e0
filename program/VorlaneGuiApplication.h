#pragma once

#include <QGuiApplication>

namespace core {

// The GUI application object; a Quit event marks the application object as quitting before
// it is handled, so the main window knows that closing it now ends the program.
class VorlaneGuiApplication : public QGuiApplication
{
    Q_OBJECT
public:
    VorlaneGuiApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace core
