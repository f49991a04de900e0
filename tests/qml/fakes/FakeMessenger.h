/*
 * Presents one object with two faces: QML reads properties and invokable methods, while models and
 * Info objects call the ModelEnvironment and InfoEnvironment overrides. Both faces draw on the
 * same members, so a key hash or database set here is seen alike by documents and by C++ code.
 * Properties bound with MEMBER are writable and announce changes through their NOTIFY signal,
 * whereas a direct write to the member in C++ stays silent. As a FakeObject, it also takes part in
 * keepDefaults() and restoreDefaults(), which cover those writable properties.
 */
#pragma once

#include "FakeManagers.h"

#include "models/InfoEnvironment.h"
#include "models/ModelEnvironment.h"

#include <QByteArray>
#include <QString>

// DatabaseManager is only forward declared here, but the code moc generates for the db property
// needs the complete type.
Q_MOC_INCLUDE("database/DatabaseManager.h")

class DatabaseManager;

// The Messenger singleton of the Quick tests: the constant manager properties of the real one
// (fakes, except db: a real account database in a temporary folder, which the list models and
// Info objects a document creates read), its key-hash methods over a settable own key hash, and
// the two environments the models and Info objects look up on the singleton. The profile and
// contact operations of the Info objects are journalled under "messenger".
class FakeMessenger : public FakeObject, public ModelEnvironment, public InfoEnvironment
{
    Q_OBJECT
    Q_INTERFACES(ModelEnvironment InfoEnvironment)
    Q_PROPERTY(FakeAccount *account READ account CONSTANT)
    Q_PROPERTY(DatabaseManager *db READ db CONSTANT)
    Q_PROPERTY(FakeContacts *contacts READ contacts CONSTANT)
    Q_PROPERTY(FakeGroups *groups READ groups CONSTANT)
    Q_PROPERTY(FakeMessages *messages READ messages CONSTANT)
    Q_PROPERTY(FakeChats *chats READ chats CONSTANT)
    Q_PROPERTY(FakeAvatarStorage *avatarStorage READ avatarStorage CONSTANT)
    Q_PROPERTY(FakeFiles *files READ files CONSTANT)
    Q_PROPERTY(FakeCalls *calls READ calls CONSTANT)
    Q_PROPERTY(FakeSupport *support READ support CONSTANT)
    Q_PROPERTY(FakeNet *net READ net CONSTANT)
    Q_PROPERTY(FakeSync *sync READ sync CONSTANT)
    Q_PROPERTY(FakeForwarding *forwarding READ forwarding CONSTANT)
    Q_PROPERTY(FakeNotifications *notifications READ notifications CONSTANT)
    Q_PROPERTY(InfoEvents *infoEvents READ infoEvents CONSTANT)
    Q_PROPERTY(QString selfContactLink MEMBER m_selfContactLink NOTIFY selfContactLinkChanged)
    Q_PROPERTY(QString activeChat MEMBER m_activeChat NOTIFY activeChatChanged)
    Q_PROPERTY(
        ConnectionState connectionState MEMBER m_connectionState NOTIFY connectionStateChanged)
    // URL-safe Base64, as key hashes are stored; the standard form is derived.
    Q_PROPERTY(QString ownPkHash MEMBER m_ownPkHash NOTIFY ownPkHashChanged)
    Q_PROPERTY(QString syncPkHash_ MEMBER m_syncPkHash NOTIFY syncPkHashChanged)
    Q_PROPERTY(QString supportPkHash MEMBER m_supportPkHash NOTIFY supportPkHashChanged)

public:
    // The values run from 0 to 3 in this order, and QML can name them through Q_ENUM; inserting
    // one in the middle shifts the numbers after it.
    enum ConnectionState { Disconnected, Connecting, Connected, LoginFailed };
    Q_ENUM(ConnectionState)

    static inline const QString kOwnKeyHash
        = QStringLiteral("--__AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=");
    // It holds neither "-" nor "_", so it reads the same in both alphabets. kOwnKeyHash starts
    // with "--__", which becomes "++//" in the standard form, so a mix-up of the two alphabets can
    // show in a test.
    static inline const QString kSupportKeyHash
        = QStringLiteral("c3VwcG9ydC1hY2NvdW50LWtleS1oYXNoLTAxMjM0NTY=");

    // db is not owned and may be null (no model then finds rows).
    FakeMessenger(DatabaseManager *db, Journal *journal, QObject *parent = nullptr);

    FakeAccount *account() const { return m_account; }
    DatabaseManager *db() const { return m_db; }
    FakeContacts *contacts() const { return m_contacts; }
    FakeGroups *groups() const { return m_groups; }
    FakeMessages *messages() const { return m_messages; }
    FakeChats *chats() const { return m_chats; }
    FakeAvatarStorage *avatarStorage() const { return m_avatarStorage; }
    FakeFiles *files() const { return m_files; }
    FakeCalls *calls() const { return m_calls; }
    FakeSupport *support() const { return m_support; }
    FakeNet *net() const { return m_net; }
    FakeSync *sync() const { return m_sync; }
    FakeForwarding *forwarding() const { return m_forwarding; }
    FakeNotifications *notifications() const { return m_notifications; }

    Q_INVOKABLE QByteArray selfPkHash(bool urlEncoded = false) const;
    Q_INVOKABLE QByteArray syncPkHash(bool urlEncoded = false) const;
    Q_INVOKABLE QString myPkHash(bool urlEncoded = false) const;
    Q_INVOKABLE bool compareBase64(const QString &a, const QString &b) const;
    Q_INVOKABLE bool isSelfPkHash(const QString &pkHash) const;
    Q_INVOKABLE bool isMyPkHash(const QString &pkHash) const;

    DatabaseManager *modelDatabase() const override { return m_db; }
    // Null here, while avatarStorage() hands QML the fake; code that reaches the storage through
    // ModelEnvironment must cope with null.
    AvatarStorage *modelAvatarStorage() const override { return nullptr; }
    bool isOwnKeyHash(const QString &pkHash) const override { return isSelfPkHash(pkHash); }
    QByteArray ownKeyHash(bool urlSafe) const override { return selfPkHash(urlSafe); }
    QByteArray syncKeyHash(bool urlSafe) const override { return syncPkHash(urlSafe); }

    InfoEvents *infoEvents() const override { return m_infoEvents; }
    // Also null: Info objects get no Account through this interface, and the fake one is reachable
    // through account() instead.
    Account *infoAccount() const override { return nullptr; }
    // Returned as stored, with no choice of alphabet, unlike ownKeyHash() and syncKeyHash().
    QString supportKeyHash() const override { return m_supportPkHash; }
    void requestProfile(const QString &pkHash) override;
    void publishOwnProfile(const QString &name, const QString &organization,
                           const QString &position) override;
    void storeEditedFields(const QString &pkHash, bool name, bool organization,
                           bool position) override;
    void storeEditedAvatar(const QString &pkHash, bool avatarEdited) override;
    void sendContactToOwnDevices(const QJsonObject &contact, bool update) override;
    void sendContactAvatarToOwnDevices(const QJsonObject &avatar) override;
    bool reloadAttachment(qint64 attachmentId) override;
    // Reports no error for any id and leaves both output parameters untouched, so a caller must
    // not rely on them after false.
    bool transferError(qint64, int *, QString *) const override { return false; }

signals:
    void selfContactLinkChanged();
    // Carries the new value: for a MEMBER property the generated setter passes the member to a
    // one-parameter notify signal.
    void activeChatChanged(const QString &activeChat);
    void connectionStateChanged();
    void ownPkHashChanged();
    void syncPkHashChanged();
    void supportPkHashChanged();

private:
    // Not owned, so it must outlive this object and the models that read through it.
    DatabaseManager *m_db;
    FakeAccount *m_account;
    FakeContacts *m_contacts;
    FakeGroups *m_groups;
    FakeMessages *m_messages;
    FakeChats *m_chats;
    FakeAvatarStorage *m_avatarStorage;
    FakeFiles *m_files;
    FakeCalls *m_calls;
    FakeSupport *m_support;
    FakeNet *m_net;
    FakeSync *m_sync;
    FakeForwarding *m_forwarding;
    FakeNotifications *m_notifications;
    InfoEvents *m_infoEvents;
    QString m_selfContactLink;
    QString m_activeChat;
    ConnectionState m_connectionState = Connected;
    QString m_ownPkHash = kOwnKeyHash;
    // Empty until a test sets it, which makes myPkHash() fall back to the own key hash.
    QString m_syncPkHash;
    QString m_supportPkHash = kSupportKeyHash;
};
