/*
 * Chooses the call page, answers its media requests, writes its log lines and prepares the web
 * engine on demand. The address given at construction is also the one that media requests are
 * checked against, so the page loaded and the page allowed stay the same. Page text passes through
 * redaction before it is logged.
 */
#include "program/CallPageShell.h"

#include "calls/CallPageOrigin.h"
#include "calls/LogRedaction.h"
#include "program/CallWebEngine.h"
#include "program/StartEnvironment.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCallPageShell, "CallWindow")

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

CallPageShell::CallPageShell(const QUrl &pageUrl, AvatarStorage *avatars, QObject *parent)
    : QObject(parent), m_pageUrl(pageUrl), m_avatars(avatars)
{ }

bool CallPageShell::mayUseMedia(const QUrl &securityOrigin) const
{
    // The origin is compared with the page address in use, so the rule follows whichever page
    // callPageUrl() chose.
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
    // Levels outside 0 to 2 count as errors: 1 gives W, while -1 and 7 give E.
    const char letter = level >= 0 && level < 3 ? kLevels[level] : 'E';
    // All four values go into one arg() call, so a "%1" inside the page's message is not replaced
    // in turn.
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

void CallPageShell::prepareWebEngine()
{
    if (m_webEnginePrepared)
        return;
    // Set before the work, so a web engine that fails to load is not tried again in this run.
    m_webEnginePrepared = true;
    StartEnvironment::logWebEngineSandbox();
    // Before Qt WebEngine's library is loaded: it looks for the share context as it loads.
    makeWebEngineShareContext();
    CallWebEngine *webEngine = loadCallWebEngine(callWebEngineFolders());
    if (!webEngine)
        return;
    webEngine->initialize();
    // Passing this object as well as the callback ties the handler to it; without an avatar
    // storage no handler is installed.
    if (m_avatars)
        webEngine->serveAvatars(
            [avatars = m_avatars](const QUrl &url) {
                return vorlane::calls::avatarUrlFile(*avatars, url);
            },
            this);
    qCDebug(lcCallPageShell) << "prepareWebEngine";
}
