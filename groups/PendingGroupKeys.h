#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorlane {

// The key pairs of group creations whose outcome is not stored yet, kept in one owner-only file
// of the account folder, so that a creation the server carried out is completed at the next
// start (its owner record brings the uuid) even when the answer was lost or the program ended
// before it stored the group. Entries are written before the creation request goes out and
// dropped once the group is stored or the server refused it. GUI thread.
class PendingGroupKeys
{
public:
    struct Entry
    {
        QString publicKey; // URL-safe Base64 of the DER key
        QString privateKey; // URL-safe Base64 of the DER key
        QString name;
        bool isSupport = false;
    };

    explicit PendingGroupKeys(const QString &path);

    // False when the file cannot be written; the creation must not go on then.
    bool add(const Entry &entry);
    void remove(const QString &publicKey);
    // The entry whose public key decodes to the same DER as publicKey (either alphabet).
    bool find(const QByteArray &publicKey, Entry *entry) const;
    bool isEmpty() const { return read().isEmpty(); }
    QStringList publicKeys() const;

private:
    QList<Entry> read() const;
    bool write(const QList<Entry> &entries) const;

    QString m_path;
};

} // namespace vorlane
