#pragma once

#include "models/GroupInfo.h"
#include "models/MessageInfo.h"
#include "models/UserInfo.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>

class InfoCache;

// A hold of one shared Info object of the engine's InfoCache, for an item a list makes by the
// dozen: the item declares a handle per person, group or message it shows, and reads the shared
// object as the handle's info. The hold follows the key and ends with the handle. The cache is
// the engine's, found as the document begins the handle (before any binding runs, so that info
// is never null in the document: the blank object until a key is set), or given with setCache;
// outside an engine info is null until then. A subclass names the key and the type of info.
class SharedInfoHandle : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    ~SharedInfoHandle() override;

    void setCache(InfoCache *cache);

    void classBegin() override;
    void componentComplete() override { }

protected:
    explicit SharedInfoHandle(QObject *parent);

    QString key() const { return m_key; }
    // True when the key changed.
    bool setKey(const QString &key);
    InfoObject *object() const { return m_object; }
    virtual InfoObject *holdFrom(InfoCache &cache, const QString &key) = 0;
    virtual void objectChanged() = 0;

private:
    void hold();
    void release();

    QPointer<InfoCache> m_cache;
    QString m_key;
    QPointer<InfoObject> m_object;
};

class SharedUserInfo : public SharedInfoHandle
{
    Q_OBJECT
    Q_PROPERTY(QString pkHash READ pkHash WRITE setPkHash NOTIFY pkHashChanged)
    Q_PROPERTY(UserInfo *info READ info NOTIFY infoChanged)

public:
    explicit SharedUserInfo(QObject *parent = nullptr);

    QString pkHash() const { return key(); }
    void setPkHash(const QString &pkHash);
    UserInfo *info() const;

signals:
    void pkHashChanged();
    void infoChanged();

protected:
    InfoObject *holdFrom(InfoCache &cache, const QString &key) override;
    void objectChanged() override { emit infoChanged(); }
};

class SharedGroupInfo : public SharedInfoHandle
{
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(GroupInfo *info READ info NOTIFY infoChanged)

public:
    explicit SharedGroupInfo(QObject *parent = nullptr);

    QString uuid() const { return key(); }
    void setUuid(const QString &uuid);
    GroupInfo *info() const;

signals:
    void uuidChanged();
    void infoChanged();

protected:
    InfoObject *holdFrom(InfoCache &cache, const QString &key) override;
    void objectChanged() override { emit infoChanged(); }
};

// The message a reply quotes: the reply's "replyMessageId" and parties, as its item shows them.
// The hold waits for the document to set them all.
class SharedQuotedMessageInfo : public SharedInfoHandle
{
    Q_OBJECT
    Q_PROPERTY(QString replyMessageId READ replyMessageId WRITE setReplyMessageId NOTIFY
                   replyMessageIdChanged)
    Q_PROPERTY(QString groupUuid READ groupUuid WRITE setGroupUuid NOTIFY groupUuidChanged)
    Q_PROPERTY(
        QString senderPkHash READ senderPkHash WRITE setSenderPkHash NOTIFY senderPkHashChanged)
    Q_PROPERTY(QString receiverPkHash READ receiverPkHash WRITE setReceiverPkHash NOTIFY
                   receiverPkHashChanged)
    Q_PROPERTY(MessageInfo *info READ info NOTIFY infoChanged)

public:
    explicit SharedQuotedMessageInfo(QObject *parent = nullptr);

    QString replyMessageId() const { return m_replyMessageId; }
    void setReplyMessageId(const QString &id);
    QString groupUuid() const { return m_reply.groupUuid; }
    void setGroupUuid(const QString &uuid);
    QString senderPkHash() const { return m_reply.senderPkHash; }
    void setSenderPkHash(const QString &pkHash);
    QString receiverPkHash() const { return m_reply.receiverPkHash; }
    void setReceiverPkHash(const QString &pkHash);
    MessageInfo *info() const;

    void classBegin() override;
    void componentComplete() override;

signals:
    void replyMessageIdChanged();
    void groupUuidChanged();
    void senderPkHashChanged();
    void receiverPkHashChanged();
    void infoChanged();

protected:
    InfoObject *holdFrom(InfoCache &cache, const QString &key) override;
    void objectChanged() override { emit infoChanged(); }

private:
    // A new key from the values, once the document set them (at once outside a document).
    void rekey();

    QString m_replyMessageId;
    QuotedMessage::Reply m_reply;
    bool m_complete = true;
};
