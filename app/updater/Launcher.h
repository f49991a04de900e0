#pragma once

#include <QString>
#include <QStringList>

namespace core {

class UpdateSettings;

// Hands over to the external updater tool when an unpacked update waits
// ("application.readyToUpdate"). The tool is started detached with the program's own arguments
// followed by "-apppath" <program folder> "-workpath" <updates folder> "-procid" <pid> and
// "-update"; the caller then sleeps 2 s so the tool can take over, and goes on. The tool sits
// beside the program ("updater" in its folder). A plain object for one hand-over; not owned
// settings. GUI thread.
class Launcher
{
public:
    enum RestartPolicy { Restart = 0, Startup = 1 };

    static constexpr unsigned long kHandOverWaitUs = 2000000;

    Launcher(UpdateSettings *settings, const QString &workPath);
    // For a tool elsewhere (tests).
    Launcher(UpdateSettings *settings, const QString &workPath, const QString &toolPath);

    static QString defaultToolPath();

    // True when the tool was started.
    bool launch(int argc, char **argv, RestartPolicy policy);
    // The tool's command line for the program's arguments and the last argument.
    QStringList updaterArguments(const QStringList &programArguments,
                                 const QString &lastArgument) const;

private:
    UpdateSettings *m_settings;
    QString m_workPath;
    QString m_toolPath;
};

} // namespace core
