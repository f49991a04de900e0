#include "ControlServer.h"

#include "program/Application.h"
#include "program/ProgramMain.h"

#include <QDebug>

// The program with the test seam: VORLANE_TEST_CONTROL names the control socket's path.
int main(int argc, char *argv[])
{
    return runProgram(argc, argv, [](Application *application) {
        const QString path = qEnvironmentVariable("VORLANE_TEST_CONTROL");
        if (path.isEmpty())
            return;
        auto *control = new ControlServer(application, application);
        if (!control->listen(path))
            qCritical() << "The control socket cannot listen at" << path;
    });
}
