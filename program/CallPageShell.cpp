#include "program/CallPageShell.h"

#include "calls/AvatarUrlHandler.h"
#include "calls/CallManager.h"
#include "calls/CallPageOrigin.h"
#include "calls/LogRedaction.h"
#include "program/WebEngineSandbox.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

Q_LOGGING_CATEGORY(lcCallPageShell, "CallWindow")

namespace {

const QByteArray kAvatarScheme = QByteArrayLiteral("image");

} // namespace

void initializeWebEngine()
{
    disableWebEngineSandboxForRoot();
    QtWebEngineQuick::initialize();
    QWebEngineUrlScheme scheme(kAvatarScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::ContentSecurityPolicyIgnored
                    | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl callPageUrl(const QString &dataRoot)
{
    const QString file = dataRoot + QStringLiteral("/webrtc.html");
    if (QFileInfo::exists(file)) {
        // A page beside the data gets the microphone and camera of every call: worth a line.
        qCWarning(lcCallPageShell) << "callPageUrl"
                                   << "Using the call page of the data folder" << file;
        return QUrl::fromLocalFile(file);
    }
    return QUrl(QStringLiteral("qrc:/webrtc.html"));
}

CallPageShell::CallPageShell(const QUrl &pageUrl, AvatarStorage *avatars,
                             vorlane::CallManager *calls, QObject *parent)
    : QObject(parent), m_pageUrl(pageUrl), m_avatars(avatars)
{
    // Connected before the window's own connection, so the handler is in place when the window
    // first builds its view.
    if (calls)
        connect(calls, &vorlane::CallManager::transportReady, this,
                &CallPageShell::installAvatarScheme);
}

bool CallPageShell::mayUseMedia(const QUrl &securityOrigin) const
{
    const bool allowed = vorlane::calls::isCallPageOrigin(securityOrigin, m_pageUrl);
    if (!allowed)
        qCWarning(lcCallPageShell)
            << "mayUseMedia"
            << "Refused for origin" << securityOrigin.scheme() << securityOrigin.host();
    return allowed;
}

QString CallPageShell::consoleLine(int level, const QString &message, int line,
                                   const QString &source)
{
    static const char kLevels[] = {'I', 'W', 'E'};
    const char letter = level >= 0 && level < 3 ? kLevels[level] : 'E';
    return QStringLiteral("%1:%2 [%3] %4")
        .arg(source, QString::number(line), QString(QLatin1Char(letter)),
             vorlane::calls::LogRedaction::redactedPageLine(message));
}

void CallPageShell::consoleMessage(int level, const QString &message, int line,
                                   const QString &source) const
{
    qCDebug(lcCallPageShell).noquote()
        << "consoleMessage" << consoleLine(level, message, line, source);
}

void CallPageShell::log(const QString &line) const
{
    qCDebug(lcCallPageShell).noquote()
        << "log" << vorlane::calls::LogRedaction::redactedPageLine(line);
}

void CallPageShell::installAvatarScheme()
{
    if (m_schemeInstalled || !m_avatars)
        return;
    m_schemeInstalled = true;
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(
        kAvatarScheme, new vorlane::calls::AvatarUrlHandler(m_avatars, this));
    qCDebug(lcCallPageShell) << "installAvatarScheme";
}
