// Fuzzes the update archive check. The input is written as an archive file and checked; an
// archive found safe is then unpacked by the system's unzip tool, as the updater does, in a
// private folder: nothing may appear beside that folder and nothing unpacked may be a link.
// Archives that would unpack to more than a few MiB are only checked, never unpacked.

#include "app/updater/Unzip.h"
#include "app/updater/UpdateArchive.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <zip.h>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr zip_uint64_t kMaxUnpackedBytes = 8 * 1024 * 1024;

// <sandbox>/unpack holds the archive and what unzip makes of it.
std::unique_ptr<QTemporaryDir> sandbox;

// What the archive's directory says it unpacks to; past the bound when it cannot tell.
zip_uint64_t unpackedSize(const QString &archivePath)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return kMaxUnpackedBytes + 1;
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && total <= kMaxUnpackedBytes; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0
            || !(stat.valid & ZIP_STAT_SIZE))
            total = kMaxUnpackedBytes + 1;
        else
            total += stat.size;
    }
    zip_discard(archive);
    return total;
}

QString unpackFolder()
{
    return sandbox->filePath(QStringLiteral("unpack"));
}

bool holdsLink(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFileInfo(it.next()).isSymLink())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // QProcess wants an application object.
    static int argc = 1;
    static char name[] = "app_fuzz_update_archive";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("unzip=false"));
    sandbox = std::make_unique<QTemporaryDir>();
    require(sandbox->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir folder(unpackFolder());
    require(folder.removeRecursively() && QDir().mkpath(folder.path()));
    const QString archive = folder.filePath(QStringLiteral("vorlane.zip"));
    require(writeFile(
        archive, QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))));

    QString reason;
    const core::UpdateArchive::Check check = core::UpdateArchive::check(archive, &reason);
    require(!reason.isEmpty() || check == core::UpdateArchive::Safe);
    if (check != core::UpdateArchive::Safe || unpackedSize(archive) > kMaxUnpackedBytes)
        return 0;
    utils::unzip(archive);
    require(!holdsLink(folder.path()));
    require(QDir(sandbox->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            == QStringList {QStringLiteral("unpack")});
    return 0;
}
