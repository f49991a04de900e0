// Fuzzes the unpacking of a main device's snapshot: the bytes of the downloaded zip archive,
// opened with the sync password (entries in the clear, ZipCrypto, or WinZip AES, whose second
// version is checked by its authentication code). Whatever the archive holds, nothing crashes,
// nothing is written outside the target folder, every file written there is the user's alone, no
// symbolic link is made, and what it writes stays within the bound: an archive refused for its
// size leaves nothing behind.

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
// Small, so that an entry that expands far is stopped quickly.
constexpr qint64 kCeiling = 1024 * 1024;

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

    vorlane::SnapshotArchive::Limits limits;
    limits.ceiling = kCeiling;
    limits.freeSpaceMargin = 0;
    const vorlane::SnapshotArchive::Result result
        = vorlane::SnapshotArchive::extract(archive, folder, kPassword, limits);
    const bool refused = result.outcome == vorlane::SnapshotArchive::Outcome::TooLarge;
    qint64 unpacked = 0;

    QDirIterator everything(root.path(),
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QFileInfo entry(everything.next());
        require(!entry.isSymLink());
        const QString path = entry.absoluteFilePath();
        if (path == archive || path == folder || path == sibling
            || path == root.filePath(QStringLiteral("sync")))
            continue;
        require(!refused);
        if (entry.isDir())
            continue;
        require(path.startsWith(folder + QLatin1Char('/')));
        unpacked += entry.size();
        require(!(entry.permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                     | QFile::WriteOther | QFile::ExeOther)));
    }
    require(unpacked <= kCeiling);
    require(QDir(root.filePath(QStringLiteral("sync"))).removeRecursively());
    return 0;
}
