#include "app/updater/UpdatePackage.h"

#include "app/updater/Unzip.h"
#include "app/updater/UpdateArchive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUpdatePackage, "update_package")

namespace core {

QByteArray UpdatePackage::sha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

UpdatePackage::Result UpdatePackage::unpack(const QString &archivePath,
                                            const QString &expectedSha256Hex)
{
    const QByteArray expected = expectedSha256Hex.trimmed().toLower().toLatin1();
    if (expected.size() != 64)
        return NoDigest;
    const QByteArray actual = sha256Hex(archivePath);
    if (actual.isEmpty())
        return UnreadableFile;
    if (actual != expected)
        return DigestMismatch;
    QString reason;
    const UpdateArchive::Check check = UpdateArchive::check(archivePath, &reason);
    if (check != UpdateArchive::Safe) {
        qCWarning(lcUpdatePackage) << "unpack" << reason;
        return check == UpdateArchive::Unreadable ? UnreadableFile : UnsafeArchive;
    }
    return utils::unzip(archivePath) ? Unpacked : UnzipFailed;
}

const char *UpdatePackage::describe(Result result)
{
    switch (result) {
    case Unpacked:
        return "unpacked";
    case NoDigest:
        return "no digest announced for the package";
    case UnreadableFile:
        return "the package cannot be read";
    case DigestMismatch:
        return "the package digest does not match";
    case UnsafeArchive:
        return "the package has entries outside its folder";
    case UnzipFailed:
        return "unzip failed";
    }
    return "unknown";
}

} // namespace core
