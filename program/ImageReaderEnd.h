#pragma once

#include <chrono>

class QObject;

// Ends the threads on which an engine loads asynchronous images, for the engine's destruction to
// follow. Qt 6.4 ends such a thread in the engine's destructor by posting it a deferred delete;
// the thread can handle it and free its event dispatcher before the post has woken it, and the
// destroying thread's wake-up then reads freed memory (a crash at quit, now and then).
//
// Here each thread is ended by QThread::quit(), which posts nothing, once the responses of the
// asynchronous providers have been handled (a response still loading would be left behind by its
// thread); the destructor's posts then reach a finished thread. The object the thread's end hangs
// on is left there, and deleted as the thread's own object goes. Returns the threads ended. GUI
// thread only; engine is a QQmlEngine, or one whose destroyed signal is being emitted (its
// children still stand then).
namespace ImageReaderEnd {

// Qt Quick's class of an engine's image loading thread, a child of the engine.
inline constexpr char kReaderClass[] = "QQuickPixmapReader";

// How long the responses still loading are waited for.
inline constexpr std::chrono::milliseconds kResponsesWait {2000};

int endThreads(QObject *engine);

// endThreads() as the engine's destroyed signal is emitted, for engines whose destruction is not
// ours to order (the Qt Quick test runner's).
void endThreadsOnDestruction(QObject *engine);

} // namespace ImageReaderEnd
