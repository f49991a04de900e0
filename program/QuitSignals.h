#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT, SIGTERM and SIGHUP (the terminal or the session ended) into a quit of the event
// loop, so an interrupted program leaves through it and closes its stores, however early or
// late the signal comes. catchFromStart(), the first thing main does, puts the handlers in place
// for the rest of the process's life: they are never restored, so a signal during the end
// cannot cut it short. The handler only writes one byte into a pipe that stays open as long;
// the object, made once the application object exists, reads it on the GUI thread. One object
// at a time.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Before the application object and any thread. A signal ignored by whoever started the
    // program (nohup) stays ignored; one it blocked is unblocked for this thread, and so for the
    // threads it starts and the processes they start. Again later, it changes nothing of that.
    // False when the pipe or a handler cannot be set up.
    static bool catchFromStart();

    explicit QuitSignals(QObject *parent = nullptr);

    // QCoreApplication::exec(). A signal that came before it (QCoreApplication::quit() does
    // nothing outside the loop, also when a nested processEvents() of the start read it) ends
    // the loop as soon as it runs; the loop's end consumes the requests.
    int exec();

private:
    // Reads what the handler wrote; true when it wrote anything.
    static bool drain();
    static void handle(int signal);

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
