// Fuzzes the unpacking of a main device's snapshot: the bytes of the downloaded zip archive,
// opened with the sync password (entries in the clear, ZipCrypto, or WinZip AES, whose second
// version is checked by its authentication code). Whatever the archive holds, nothing crashes,
// nothing is written outside the target folder, every file written there is the user's alone, and
// no symbolic link is made.

#include "sync/SnapshotArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// The password the seeds' archives are made with (scripts/fuzz.sh).
const QString kPassword = QStringLiteral("fuzz-password");

QTemporaryDir *work = nullptr;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    work = new QTemporaryDir;
    require(work->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDir root(work->path());
    // The archive lies in the sync folder, which is what it unpacks into; a sibling folder tells
    // whether anything climbed out.
    const QString folder = root.filePath(QStringLiteral("sync/inner"));
    const QString sibling = root.filePath(QStringLiteral("sync/sibling"));
    require(QDir().mkpath(folder) && QDir().mkpath(sibling));
    const QString archive = QDir(folder).filePath(QStringLiteral("snapshot.zip"));
    QFile file(archive);
    require(file.open(QIODevice::WriteOnly)
            && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    file.close();

    vorlane::SnapshotArchive::extract(archive, folder, kPassword);

    QDirIterator everything(root.path(),
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QFileInfo entry(everything.next());
        require(!entry.isSymLink());
        const QString path = entry.absoluteFilePath();
        if (path == archive || entry.isDir())
            continue;
        require(path.startsWith(folder + QLatin1Char('/')));
        require(!(entry.permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                     | QFile::WriteOther | QFile::ExeOther)));
    }
    require(QDir(root.filePath(QStringLiteral("sync"))).removeRecursively());
    return 0;
}
