#pragma once

#include "ModelTestDatabase.h"

#include "models/InfoEnvironment.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

// A model test database that is also the Info objects' environment: it records the profile and
// contact operations handed to the messenger and lets a test emit the relayed events.
class InfoTestEnvironment : public ModelTestDatabase, public InfoEnvironment
{
public:
    InfoEvents *infoEvents() const override { return m_events.get(); }
    Account *infoAccount() const override { return nullptr; }
    QString supportKeyHash() const override { return kSupportKeyHash; }
    void requestProfile(const QString &pkHash) override { requestedProfiles.append(pkHash); }
    void publishOwnProfile(const QString &name, const QString &organization,
                           const QString &position) override
    {
        publishedProfiles.append({name, organization, position});
    }
    void storeEditedFields(const QString &pkHash, bool, bool, bool) override
    {
        editedFieldsCleared.append(pkHash);
    }
    void storeEditedAvatar(const QString &pkHash, bool) override
    {
        editedAvatarsCleared.append(pkHash);
    }
    void sendContactToOwnDevices(const QJsonObject &contact, bool) override
    {
        sentContacts.append(contact);
    }
    void sendContactAvatarToOwnDevices(const QJsonObject &avatar) override
    {
        sentAvatars.append(avatar);
    }
    bool reloadAttachment(qint64 attachmentId) override
    {
        reloadedAttachments.append(attachmentId);
        return reloadChanges;
    }
    bool transferError(qint64 attachmentId, int *errorCode, QString *category) const override
    {
        const auto found = transferErrors.constFind(attachmentId);
        if (found == transferErrors.constEnd())
            return false;
        *errorCode = found->first;
        *category = found->second;
        return true;
    }

    static inline const QString kSupportKeyHash
        = QStringLiteral("c3VwcG9ydC1hY2NvdW50LWtleS1oYXNoLTAxMjM0NTY=");

    QStringList requestedProfiles;
    QList<QStringList> publishedProfiles;
    QStringList editedFieldsCleared;
    QStringList editedAvatarsCleared;
    QList<QJsonObject> sentContacts;
    QList<QJsonObject> sentAvatars;
    QList<qint64> reloadedAttachments;
    bool reloadChanges = true;
    QMap<qint64, QPair<int, QString>> transferErrors; // what transferError answers

private:
    std::unique_ptr<InfoEvents> m_events = std::make_unique<InfoEvents>();
};

// Every signal an object's own class (and its bases below QObject) declares, counted by name,
// so that a test states the whole set of signals a change brings.
class SignalLog
{
public:
    explicit SignalLog(QObject *object);

    // The names of the signals emitted since the last clear, each once, sorted.
    QStringList emitted() const;
    int count(const QByteArray &name) const;
    void clear();

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    QList<QByteArray> m_names;
};
