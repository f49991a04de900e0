#include "program/webengine/CallWebEnginePlugin.h"

#include "program/webengine/AvatarUrlHandler.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

Q_LOGGING_CATEGORY(lcCallWebEnginePlugin, "CallWebEnginePlugin")

namespace {

const QByteArray kAvatarScheme = QByteArrayLiteral("image");

} // namespace

void CallWebEnginePlugin::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    // With an application object the caller made the share context; initialize() would only
    // warn that it came late.
    if (!QCoreApplication::instance())
        QtWebEngineQuick::initialize();
    QWebEngineUrlScheme scheme(kAvatarScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::ContentSecurityPolicyIgnored
                    | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    qCDebug(lcCallWebEnginePlugin) << "initialize";
}

void CallWebEnginePlugin::serveAvatars(
    const std::function<vorlane::calls::AvatarUrlFile(const QUrl &)> &lookup, QObject *owner)
{
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(
        kAvatarScheme, new vorlane::calls::AvatarUrlHandler(lookup, owner));
}
