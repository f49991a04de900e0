#include "program/CallWebEngine.h"

#include "program/ProgramModule.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QtGui/private/qopenglcontext_p.h>

Q_LOGGING_CATEGORY(lcCallWebEngine, "CallWebEngine")

QString callWebEngineFileName()
{
    return QStringLiteral(VORLANE_WEB_ENGINE_FILE);
}

QStringList callWebEngineFolders()
{
    return programModuleFolders();
}

CallWebEngine *loadCallWebEngine(const QStringList &folders)
{
    QString file;
    QString error;
    QObject *instance = loadProgramModule(callWebEngineFileName(), folders, &file, &error);
    if (file.isEmpty()) {
        qCWarning(lcCallWebEngine)
            << "loadCallWebEngine"
            << "No web engine module" << callWebEngineFileName() << "in" << folders;
        return nullptr;
    }
    auto *module = qobject_cast<CallWebEngine *>(instance);
    if (!module) {
        qCWarning(lcCallWebEngine) << "loadCallWebEngine"
                                   << "The web engine module does not load:" << file << error;
        return nullptr;
    }
    qCDebug(lcCallWebEngine) << "loadCallWebEngine" << file;
    return module;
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
