#include "crypto/engine/SecretFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vorlane::SecretFile {

namespace {

bool fail(QString *error)
{
    *error = qt_error_string(errno);
    return false;
}

// Creates the missing folders of the path, each 0700; folders that exist are left as they are.
bool makeFolders(const QString &folder, QString *error)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolders(parent, error))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return fail(error);
    return true;
}

bool writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo target(path);
    if (!makeFolders(target.absolutePath(), error))
        return false;
    QByteArray staging
        = QFile::encodeName(target.absolutePath() + u"/."_s + target.fileName() + u".XXXXXX"_s);
    // mkostemp creates the file 0600.
    const int descriptor = ::mkostemp(staging.data(), O_CLOEXEC);
    if (descriptor < 0)
        return fail(error);
    bool ok = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    if (!ok)
        fail(error);
    if (::close(descriptor) != 0 && ok)
        ok = fail(error);
    if (ok
        && ::rename(staging.constData(), QFile::encodeName(target.absoluteFilePath()).constData())
            != 0)
        ok = fail(error);
    if (!ok)
        ::unlink(staging.constData());
    return ok;
}

} // namespace vorlane::SecretFile
