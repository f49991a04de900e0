#include "groups/PendingGroupKeys.h"

#include "crypto/engine/SecretFile.h"
#include "messenger/parsing/Base64Utils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace vorlane {

namespace {

Q_LOGGING_CATEGORY(lcPendingGroupKeys, "groupmanager")

} // namespace

PendingGroupKeys::PendingGroupKeys(const QString &path) : m_path(path) { }

bool PendingGroupKeys::add(const Entry &entry)
{
    QList<Entry> entries = read();
    entries.append(entry);
    return write(entries);
}

void PendingGroupKeys::remove(const QString &publicKey)
{
    QList<Entry> entries = read();
    const auto before = entries.size();
    entries.removeIf(
        [&](const Entry &entry) { return Utils::isSameBase64(entry.publicKey, publicKey); });
    if (entries.size() != before)
        write(entries);
}

bool PendingGroupKeys::find(const QByteArray &publicKey, Entry *entry) const
{
    const QString key = QString::fromLatin1(publicKey);
    for (const Entry &candidate : read()) {
        if (Utils::isSameBase64(candidate.publicKey, key)) {
            *entry = candidate;
            return true;
        }
    }
    return false;
}

QStringList PendingGroupKeys::publicKeys() const
{
    QStringList keys;
    for (const Entry &entry : read())
        keys.append(entry.publicKey);
    return keys;
}

QList<PendingGroupKeys::Entry> PendingGroupKeys::read() const
{
    QFile file(m_path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        qCWarning(lcPendingGroupKeys) << "PendingGroupKeys"
                                      << "The pending group keys file is not a JSON array";
        return {};
    }
    QList<Entry> entries;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        Entry entry {object.value(QStringLiteral("public")).toString(),
                     object.value(QStringLiteral("private")).toString(),
                     object.value(QStringLiteral("name")).toString(),
                     object.value(QStringLiteral("isSupport")).toBool()};
        if (!entry.publicKey.isEmpty() && !entry.privateKey.isEmpty())
            entries.append(entry);
    }
    return entries;
}

bool PendingGroupKeys::write(const QList<Entry> &entries) const
{
    QJsonArray array;
    for (const Entry &entry : entries)
        array.append(QJsonObject {{QStringLiteral("public"), entry.publicKey},
                                  {QStringLiteral("private"), entry.privateKey},
                                  {QStringLiteral("name"), entry.name},
                                  {QStringLiteral("isSupport"), entry.isSupport}});
    QString error;
    if (!SecretFile::write(m_path, QJsonDocument(array).toJson(QJsonDocument::Compact), &error)) {
        qCCritical(lcPendingGroupKeys) << "PendingGroupKeys"
                                       << "Cannot write the pending group keys:" << error;
        return false;
    }
    return true;
}

} // namespace vorlane
