#include "program/CallPageShell.h"

#include "calls/AvatarUrlHandler.h"
#include "calls/CallPageOrigin.h"
#include "calls/LogRedaction.h"
#include "program/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QtGui/private/qopenglcontext_p.h>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

Q_LOGGING_CATEGORY(lcCallPageShell, "CallWindow")

namespace {

const QByteArray kAvatarScheme = QByteArrayLiteral("image");

// What QtWebEngineQuick::initialize() has the application's start do, for an application that
// exists already (initialize() would do the same, with a warning that it came late).
void createWebEngineShareContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        qCWarning(lcCallPageShell) << "createWebEngineShareContext"
                                   << "No GL context: the call page is drawn without the GPU";
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace

void initializeWebEngine()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    disableWebEngineSandboxForRoot();
    if (QCoreApplication::instance())
        createWebEngineShareContext();
    else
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

CallPageShell::CallPageShell(const QUrl &pageUrl, AvatarStorage *avatars, QObject *parent)
    : QObject(parent), m_pageUrl(pageUrl), m_avatars(avatars)
{ }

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

void CallPageShell::prepareWebEngine()
{
    if (m_webEnginePrepared)
        return;
    m_webEnginePrepared = true;
    initializeWebEngine();
    if (m_avatars)
        QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(
            kAvatarScheme, new vorlane::calls::AvatarUrlHandler(m_avatars, this));
    qCDebug(lcCallPageShell) << "prepareWebEngine";
}
