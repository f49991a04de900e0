#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The plugin modules the program loads on first use (the call window's web engine, the media
// player): the folders it looks for them in, its own folder, then the library folder they are
// installed in.
QStringList programModuleFolders();

// The plugin object of the first of the folders that has the file fileName, kept loaded for the
// process, and in *file that file's path. Null when none has it (*file empty) or it does not
// load (*error says why).
QObject *loadProgramModule(const QString &fileName, const QStringList &folders, QString *file,
                           QString *error);
