#include "program/CallWebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QtGui/private/qopenglcontext_p.h>

Q_LOGGING_CATEGORY(lcCallWebEngine, "CallWebEngine")

QString callWebEngineFileName()
{
    return QStringLiteral(VORLANE_WEB_ENGINE_FILE);
}

QStringList callWebEngineFolders()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return {
        folder,
        QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(VORLANE_WEB_ENGINE_INSTALL_DIR))};
}

CallWebEngine *loadCallWebEngine(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString file = folder + QLatin1Char('/') + callWebEngineFileName();
        if (!QFileInfo::exists(file))
            continue;
        QPluginLoader loader(file);
        auto *module = qobject_cast<CallWebEngine *>(loader.instance());
        if (!module) {
            qCWarning(lcCallWebEngine)
                << "loadCallWebEngine"
                << "The web engine module does not load:" << file << loader.errorString();
            return nullptr;
        }
        qCDebug(lcCallWebEngine) << "loadCallWebEngine" << file;
        return module;
    }
    qCWarning(lcCallWebEngine) << "loadCallWebEngine"
                               << "No web engine module" << callWebEngineFileName() << "in"
                               << folders;
    return nullptr;
}

// What QtWebEngineQuick::initialize() has the application's start do, for an application that
// exists already. Qt Quick windows and the web engine find the context as the global share
// context; Qt::AA_ShareOpenGLContexts, which only widgets read, cannot be set this late.
void makeWebEngineShareContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        qCWarning(lcCallWebEngine) << "makeWebEngineShareContext"
                                   << "No GL context: the call page is drawn without the GPU";
    qt_gl_set_global_share_context(context);
}
