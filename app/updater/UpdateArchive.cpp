/*
 * Reads an archive's directory and refuses the whole archive at the first entry whose name or type
 * is not allowed. check opens it through libzip, then passes each name to isSafeEntryName and each
 * entry to isSymbolicLink. Nothing is extracted or changed.
 */
#include "app/updater/UpdateArchive.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace core {

namespace {

struct ArchiveCloser
{
    // zip_discard closes the handle without writing anything back; unique_ptr calls this only for
    // a non-null handle.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

// The Unix mode sits in the upper 16 bits: 0xA1FF0000 shifted gives 0xA1FF, a link, while
// 0x81A40000 gives 0x81A4, a regular file.
bool isSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t host = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &host, &attributes) != 0)
        return true; // unknown: refuse
    // unzip reads a Unix mode from the high bits for several "made by" hosts (Unix, VMS, Acorn,
    // BeOS, macOS, ...), so a link mode is refused whichever host the entry names.
    return S_ISLNK(attributes >> 16);
}

} // namespace

bool UpdateArchive::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    // "a/b/" splits into "a", "b" and an empty last part, which is dropped; "a//b" keeps its empty
    // part and is refused.
    QStringList parts = name.split(QLatin1Char('/'));
    if (name.endsWith(QLatin1Char('/')))
        parts.removeLast(); // a folder entry
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

UpdateArchive::Check UpdateArchive::check(const QString &archivePath, QString *reason)
{
    int error = 0;
    // ZIP_CHECKCONS adds consistency checks to the opening; a failure yields null, with the libzip
    // code in error.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        if (reason)
            *reason = QStringLiteral("not a readable zip archive (libzip error %1)").arg(error);
        return Unreadable;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count <= 0) {
        if (reason)
            *reason = QStringLiteral("empty archive");
        return Unreadable;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        // With this flag libzip returns the name as UTF-8, which fromUtf8 below expects.
        const char *raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!raw || !isSafeEntryName(QString::fromUtf8(raw))) {
            if (reason)
                *reason = QStringLiteral("entry %1 has an unsafe path").arg(i);
            return UnsafeEntry;
        }
        if (isSymbolicLink(archive.get(), index)) {
            if (reason)
                *reason = QStringLiteral("entry %1 is a symbolic link").arg(i);
            return UnsafeEntry;
        }
    }
    return Safe;
}

} // namespace core
