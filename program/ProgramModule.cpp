/*
 * Finds a plugin file in an ordered list of folders and loads it.
 */
#include "program/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QStringList programModuleFolders()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return {folder,
            QDir::cleanPath(folder + QLatin1Char('/')
                            + QLatin1String(VORLANE_PROGRAM_MODULE_INSTALL_DIR))};
}

QObject *loadProgramModule(const QString &fileName, const QStringList &folders, QString *file,
                           QString *error)
{
    file->clear();
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            continue;
        *file = path;
        // Destroying the loader does not unload the plugin, so the instance stays valid after the
        // return.
        QPluginLoader loader(path);
        QObject *instance = loader.instance();
        if (!instance)
            *error = loader.errorString();
        // The first file found settles the search: if it fails to load, later folders are not
        // tried.
        return instance;
    }
    return nullptr;
}
