#include "sync/SnapshotArchive.h"

#include "sync/SyncLogging.h"
#include "sync/WinZipAesCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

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

// Streams one entry into path; false (the partial file removed) when reading fails.
bool extractEntry(zip_t *archive, zip_uint64_t index, const zip_stat_t &stat, const QString &name,
                  const QString &path, const QByteArray &password)
{
    // libzip 1.7 leaks what it set up for an entry whose encryption it cannot open.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && !zip_encryption_method_supported(stat.encryption_method, 0)) {
        qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                           << "encryption method not supported" << stat.encryption_method;
        return false;
    }
    ZipFilePtr entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        qCCritical(lcSync) << "SyncManager extractZipArchive" << name
                           << "error:" << zip_error_code_zip(zip_get_error(archive));
        return false;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                           << "open";
        return false;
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
            return false;
        }
        if (got == 0)
            break;
        if (out.write(chunk.constData(), got) != got) {
            qCCritical(lcSync) << "SyncManager extractZipArchive" << name << "error:"
                               << "write";
            out.remove();
            return false;
        }
        written += got;
    }
    return true;
}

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

bool SnapshotArchive::extract(const QString &archivePath, const QString &targetFolder,
                              const QString &password)
{
    int error = 0;
    ZipPtr archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        qCWarning(lcSync) << "extractZipArchive"
                          << "archive does not open, error:" << error;
        return false;
    }
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.toUtf8().constData());
    const QDir target(targetFolder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        qCDebug(lcSync) << "Extracting file" << name << "size:" << stat.size;
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry
        if (!isSafeEntryName(name)) {
            qCWarning(lcSync) << "extractZipArchive"
                              << "entry outside the folder skipped";
            continue;
        }
        const QString path = QDir::cleanPath(target.absoluteFilePath(name));
        if (!path.startsWith(QDir::cleanPath(target.absolutePath()) + QLatin1Char('/')))
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        extractEntry(archive.get(), zip_uint64_t(i), stat, name, path, password.toUtf8());
    }
    return true;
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
