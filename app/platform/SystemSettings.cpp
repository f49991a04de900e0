#include "app/platform/SystemSettings.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSystemSettings, "system_settings")

namespace core {

QList<SettingsCommand> systemSettingsCommands(const QString &section)
{
    const QString gnome = QStringLiteral("gnome-control-center");
    const QString kde = QStringLiteral("systemsettings");
    if (section == QLatin1String("notifications"))
        return {{gnome, {QStringLiteral("notifications")}},
                {kde, {QStringLiteral("kcm_notifications")}},
                {QStringLiteral("xfce4-notifyd-config"), {}}};
    if (section == QLatin1String("security_microphone"))
        return {{gnome, {QStringLiteral("microphone")}},
                {kde, {QStringLiteral("kcm_pulseaudio")}},
                {QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}}};
    if (section == QLatin1String("security_camera"))
        return {{gnome, {QStringLiteral("camera")}}};
    return {};
}

bool openSystemSettings(const QString &section)
{
    for (const SettingsCommand &command : systemSettingsCommands(section)) {
        const QString program = QStandardPaths::findExecutable(command.program);
        if (program.isEmpty())
            continue;
        if (QProcess::startDetached(program, command.arguments)) {
            qCDebug(lcSystemSettings) << "openSystemSettings" << section << command.program;
            return true;
        }
        qCWarning(lcSystemSettings) << "openSystemSettings"
                                    << "cannot start" << command.program;
    }
    qCDebug(lcSystemSettings) << "openSystemSettings"
                              << "no settings pane for" << section;
    return false;
}

} // namespace core
