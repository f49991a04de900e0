#pragma once

#include <functional>

class Application;

// The whole run of the program: the single-instance lock, logging, the application's start-up,
// the window and the event loop; the exit code. started, when given, is called once the window
// is loaded and before the event loop runs (a test program adds its control seam there).
int runProgram(int argc, char **argv, const std::function<void(Application *)> &started = {});
