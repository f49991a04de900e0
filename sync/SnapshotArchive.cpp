#include "sync/SnapshotArchive.h"

#include "sync/SyncLogging.h"
#include "sync/WinZipAesCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace vorlane {

namespace {

constexpr qint64 kEntryChunkSize = 524288;

struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

// Whether a failed end of reading is the CRC error libzip gives every WinZip AES entry of the
// second version (no CRC: the field is 0) that has been read whole, while its authentication
// code holds.
bool isAe2CrcError(zip_t *archive, zip_uint64_t index, const zip_stat_t &stat, qint64 written,
                   int code, const QByteArray &password)
{
    const bool aes = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && (stat.encryption_method == ZIP_EM_AES_128 || stat.encryption_method == ZIP_EM_AES_192
            || stat.encryption_method == ZIP_EM_AES_256);
    return code == ZIP_ER_CRC && aes && stat.crc == 0 && (stat.valid & ZIP_STAT_SIZE)
        && quint64(written) == stat.size
        && WinZipAesCheck::isAuthentic(archive, index, stat.encryption_method, password);
}

enum class EntryResult { Written, Failed, TooLarge };

// Streams one entry into path, writing at most room bytes (room is lessened by what was
// written); the partial file is removed when reading fails or the entry passes the room.
EntryResult extractEntry(zip_t *archive, zip_uint64_t index, const zip_stat_t &stat,
                         const QString &name, const QString &path, const QByteArray &password,
                         qint64 &room)
{
    // libzip 1.7 leaks what it set up for an entry whose encryption it cannot open.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && !zip_encryption_method_supported(stat.encryption_method, 0)) {
        qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                           << "encryption method not supported" << stat.encryption_method;
        return EntryResult::Failed;
    }
    ZipFilePtr entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        qCCritical(lcSync) << "SyncManager extractZipArchive" << name
                           << "error:" << zip_error_code_zip(zip_get_error(archive));
        return EntryResult::Failed;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                           << "open";
        return EntryResult::Failed;
    }
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray chunk(kEntryChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(entry.get()));
            if (isAe2CrcError(archive, index, stat, written, code, password))
                break;
            qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:" << code;
            out.remove();
            return EntryResult::Failed;
        }
        if (got == 0)
            break;
        if (got > room) {
            qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                               << "more than the archive's bound";
            out.remove();
            return EntryResult::TooLarge;
        }
        if (out.write(chunk.constData(), got) != got) {
            qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                               << "write";
            out.remove();
            return EntryResult::Failed;
        }
        written += got;
        room -= got;
    }
    return EntryResult::Written;
}

// What the target's file system and the ceiling leave for an archive.
qint64 roomFor(const QString &targetFolder, const SnapshotArchive::Limits &limits)
{
    const qint64 available = QStorageInfo(targetFolder).bytesAvailable();
    if (available < 0)
        return limits.ceiling;
    return std::max<qint64>(0, std::min(limits.ceiling, available - limits.freeSpaceMargin));
}

// The files and folders one unpacking made, removed when it is refused.
class Written
{
public:
    explicit Written(const QString &root) : m_root(QDir::cleanPath(root)) { }

    // Makes the folders of path up to the root, noting those that were missing.
    void makeFolderOf(const QString &path)
    {
        QStringList missing;
        for (QString folder = QFileInfo(path).absolutePath();
             folder.startsWith(m_root + QLatin1Char('/')) && !QFileInfo::exists(folder);
             folder = QFileInfo(folder).absolutePath())
            missing.prepend(folder);
        for (const QString &folder : std::as_const(missing)) {
            if (QDir().mkdir(folder))
                m_folders.append(folder);
        }
    }
    void addFile(const QString &path) { m_files.append(path); }
    void removeAll()
    {
        for (const QString &file : std::as_const(m_files))
            QFile::remove(file);
        for (auto folder = m_folders.crbegin(); folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

private:
    QString m_root;
    QStringList m_files;
    QStringList m_folders;
};

} // namespace

bool SnapshotArchive::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || QDir::isAbsolutePath(name))
        return false;
    const QStringList parts
        = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

SnapshotArchive::Result SnapshotArchive::extract(const QString &archivePath,
                                                 const QString &targetFolder,
                                                 const QString &password, const Limits &limits)
{
    Result result;
    int error = 0;
    ZipPtr archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        qCWarning(lcSync) << "extractZipArchive"
                          << "archive does not open, error:" << error;
        return result;
    }
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.toUtf8().constData());
    const QDir target(targetFolder);
    const QString root = QDir::cleanPath(target.absolutePath());
    // The entries to unpack, with the paths they go to; the folders and those outside skipped.
    struct Entry
    {
        zip_uint64_t index;
        zip_stat_t stat;
        QString name;
        QString path;
    };
    QList<Entry> entries;
    quint64 declared = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry {zip_uint64_t(i), {}, {}, {}};
        zip_stat_init(&entry.stat);
        if (zip_stat_index(archive.get(), entry.index, 0, &entry.stat) != 0)
            continue;
        entry.name = QString::fromUtf8(entry.stat.name);
        qCDebug(lcSync) << "Extracting file" << entry.name << "size:" << entry.stat.size;
        if (entry.name.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        if (!isSafeEntryName(entry.name)) {
            qCWarning(lcSync) << "extractZipArchive"
                              << "entry outside the folder skipped";
            continue;
        }
        entry.path = QDir::cleanPath(target.absoluteFilePath(entry.name));
        if (!entry.path.startsWith(root + QLatin1Char('/')))
            continue;
        if (entry.stat.valid & ZIP_STAT_SIZE)
            declared = std::min<quint64>(declared + entry.stat.size, quint64(1) << 62);
        entries.append(entry);
    }
    const qint64 bound = roomFor(targetFolder, limits);
    if (declared > quint64(bound)) {
        qCWarning(lcSync) << "extractZipArchive"
                          << "archive refused, it unpacks to" << declared << "bytes, room for"
                          << bound;
        result.outcome = Outcome::TooLarge;
        return result;
    }
    qint64 room = bound;
    Written written(root);
    const QByteArray secret = password.toUtf8();
    for (const Entry &entry : std::as_const(entries)) {
        written.makeFolderOf(entry.path);
        written.addFile(entry.path);
        const EntryResult outcome = extractEntry(archive.get(), entry.index, entry.stat, entry.name,
                                                 entry.path, secret, room);
        if (outcome == EntryResult::TooLarge) {
            qCWarning(lcSync) << "extractZipArchive"
                              << "archive refused, it writes more than its room of" << bound
                              << "bytes";
            written.removeAll();
            result.outcome = Outcome::TooLarge;
            return result;
        }
        if (outcome == EntryResult::Failed)
            result.failedEntries.append(entry.name);
    }
    result.outcome = Outcome::Unpacked;
    return result;
}

bool SnapshotArchive::create(const QString &archivePath,
                             const QList<QPair<QString, QString>> &entriesAndFiles,
                             const QString &password)
{
    QFile::remove(archivePath);
    int error = 0;
    ZipPtr archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    const QByteArray secret = password.toUtf8();
    for (const auto &[entryName, filePath] : entriesAndFiles) {
        zip_source_t *source
            = zip_source_file(archive.get(), QFile::encodeName(filePath).constData(), 0, -1);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(archive.get(), entryName.toUtf8().constData(),
                                               source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        if (zip_file_set_encryption(archive.get(), zip_uint64_t(index), ZIP_EM_AES_256,
                                    secret.constData())
            != 0)
            return false;
    }
    zip_t *open = archive.release();
    if (zip_close(open) != 0) {
        zip_discard(open);
        QFile::remove(archivePath);
        return false;
    }
    QFile::setPermissions(archivePath, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace vorlane
