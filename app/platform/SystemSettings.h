#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The desktop's settings panes for the interface's sections: "notifications",
// "security_microphone" and "security_camera". Each section has a fixed list of commands, one per
// desktop, tried in order; the first whose program is on PATH is started detached, with its
// arguments as they stand and no shell. An unknown section, or one with no command installed,
// opens nothing.
namespace core {

struct SettingsCommand
{
    QString program;
    QStringList arguments;
};

// The candidates of section in the order they are tried; none for an unknown section.
QList<SettingsCommand> systemSettingsCommands(const QString &section);

// Starts the first installed candidate of section; false when none was started.
bool openSystemSettings(const QString &section);

} // namespace core
