#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class Account;

// What the Info objects need of the messenger beyond a ModelEnvironment: the account's own
// profile, the contact and message operations of the profile editing, and the events they
// follow. The messenger implements it; objects find it beside the ModelEnvironment as the
// engine's "Messenger" singleton, tests hand a fake to InfoObject::setEnvironment.
class InfoEvents;

class InfoEnvironment
{
public:
    virtual ~InfoEnvironment() = default;

    // Never null while the environment lives.
    virtual InfoEvents *infoEvents() const = 0;
    // The running account; null before login.
    virtual Account *infoAccount() const = 0;
    virtual QString supportKeyHash() const = 0;

    // Asks the server for a user's public profile; it arrives as a users row.
    virtual void requestProfile(const QString &pkHash) = 0;
    // Sends the own profile to the server (empty fields are not sent).
    virtual void publishOwnProfile(const QString &name, const QString &organization,
                                   const QString &position)
        = 0;
    // The edited flags of a contact row, stored in one writable transaction.
    virtual void storeEditedFields(const QString &pkHash, bool name, bool organization,
                                   bool position)
        = 0;
    virtual void storeEditedAvatar(const QString &pkHash, bool avatarEdited) = 0;
    // A contact card or a contact's avatar change for the user's own devices.
    virtual void sendContactToOwnDevices(const QJsonObject &contact, bool update) = 0;
    virtual void sendContactAvatarToOwnDevices(const QJsonObject &avatar) = 0;
    // Retries a stored attachment from the stage that failed (the attachment pipeline's one
    // reload); false when nothing was changed.
    virtual bool reloadAttachment(qint64 attachmentId) = 0;
    // Why the stored attachment's transfer ended in Error in this run (the transfer queue's
    // code and category); false when it holds no reason.
    virtual bool transferError(qint64 attachmentId, int *errorCode, QString *category) const = 0;

    // The environment beside the ModelEnvironment of object's engine, or null.
    static InfoEnvironment *find(QObject *object);
};

#define InfoEnvironment_iid "dwel.vorlane.InfoEnvironment"
Q_DECLARE_INTERFACE(InfoEnvironment, InfoEnvironment_iid)

// The events the Info objects and the call participants model follow, relayed by the messenger
// from the application and its managers. GUI thread.
class InfoEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The interface language changed.
    void retranslated();
    // A transfer failed (the transfer queue's signal, emitted inside the write of state Error).
    void attachmentError(qlonglong attachmentId, int errorCode, const QString &category);
    // The call session ended, or the called user was busy.
    void callSessionClosed(const QString &sessionId);
    void callParticipantJoined(const QString &sessionId, qlonglong id, const QString &pkHash);
    void callParticipantLeft(const QString &sessionId, qlonglong id);
    void callParticipantSpeakingChanged(const QString &sessionId, qlonglong id, bool speaking);
    void callParticipantHasVideoChanged(const QString &sessionId, qlonglong id, bool hasVideo);
};
