#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP (the terminal or the session ended) into
// QCoreApplication::quit() on the GUI thread, so an interrupted program leaves through the event
// loop and closes its stores. The handler only writes one byte into a socket pair; a notifier
// reads it in the event loop. One per process.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // False when the socket pair or the handlers cannot be set up.
    bool install();

private:
    static void handle(int signal);

    QSocketNotifier *m_notifier = nullptr;
};
