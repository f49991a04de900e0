/*
 * notify() checks an event's type, not its receiver, so the flag is set before the base class
 * delivers the Quit.
 */
#include "program/VorlaneGuiApplication.h"

#include "program/Application.h"

namespace core {

VorlaneGuiApplication::VorlaneGuiApplication(int &argc, char **argv) : QGuiApplication(argc, argv)
{ }

bool VorlaneGuiApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Quit)
        Application::instance()->setQuitting(true);
    return QGuiApplication::notify(receiver, event);
}

} // namespace core
