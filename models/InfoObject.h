#pragma once

#include "persistor/Persistor.h"
#include "persistor/QProtobufPersistObject.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSharedPointer>

#include <functional>

class DatabaseManager;
class InfoEnvironment;
class ModelEnvironment;

// Base of the Info objects: one record shown by key, following the readable persistors' change
// signals. The messenger's services come as they do for the list models: found through the QML
// engine when the document completes the object, or handed to setEnvironment by the code that
// makes one (and by tests). Before that nothing is loaded; a key set earlier is looked up then.
// A subclass connects what it follows and reloads in environmentSet(). GUI thread only.
//
// Key hashes are Base64 text in one of two alphabets, so equal keys may differ as text. What each
// object and role gives:
// - stored form (URL-safe Base64 with "=", as records hold them since they are normalised where
//   they enter): MessageInfo senderPkHash and receiverPkHash, FriendRequestInfo inviterPkHash and
//   receiverPkHash, CallInfo contactPkHash, and the key-hash roles of the list models
//   (ContactListModel pkHash, ChatListModel contactPkHash and lmSenderPkHash, the message
//   models' senderPkHash and receiverPkHash, GroupMemberListModel pkHash, ...);
// - normalised on writing: UserInfo pkHash reads back URL-safe whatever alphabet was written;
// - as written by the document: ChatInfo pkHash, FriendRequestInfo pkHash and GroupMemberInfo
//   contactPkHash (ChatInfo and GroupMemberInfo find their record only under the stored form);
// - as read from a contact card: ContactAttachmentInfo pkHash (the sender's form);
// - standard Base64: ContactListModel's own row (showMyContact) pkHash, as
//   Messenger.selfPkHash() gives it.
// Documents therefore compare key hashes only through Messenger.compareBase64, never with ==.
class InfoObject : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    using ObjectPtrVector = dwel::persistor::Persistor::ObjectPtrVector;
    using ObjectIdVector = dwel::persistor::Persistor::ObjectIdVector;

    explicit InfoObject(QObject *parent = nullptr);

    // info may be null: the operations that need it then do nothing. A second call is ignored.
    void setEnvironment(ModelEnvironment *models, InfoEnvironment *info = nullptr);
    ModelEnvironment *environment() const { return m_models; }
    InfoEnvironment *infoEnvironment() const { return m_info; }
    // Null until the environment is known, or before login.
    DatabaseManager *db() const;

    void classBegin() override { }
    void componentComplete() override;

protected:
    virtual void environmentSet() = 0;

    // Connects the persistor's inserted, updated and removed signals (the update context is
    // dropped); a null persistor connects nothing.
    void follow(const dwel::persistor::PersistorPtr &persistor,
                std::function<void(const ObjectPtrVector &)> inserted,
                std::function<void(const ObjectPtrVector &)> updated,
                std::function<void(const ObjectIdVector &)> removed);

    // The first record of type T in records that matches; null when none does.
    template<typename T>
    static QSharedPointer<T> firstMatch(const ObjectPtrVector &records,
                                        const std::function<bool(const T &)> &matches)
    {
        for (const auto &object : records) {
            const auto record = dwel::persistor::QProtobufPersistObject::cast<T>(object);
            if (record && matches(*record))
                return record;
        }
        return {};
    }
    template<typename T>
    static QSharedPointer<T> first(const ObjectPtrVector &records)
    {
        return records.isEmpty()
            ? QSharedPointer<T>()
            : dwel::persistor::QProtobufPersistObject::cast<T>(records.first());
    }
    // Whether one of the removed ids, read as a 64-bit number, is id.
    static bool holdsId(const ObjectIdVector &ids, qint64 id);
    // Persists changed unless it equals stored (the persistor reports an unchanged row as a
    // failure, which must not roll a transaction back); false when the write failed.
    template<typename T>
    static bool storeIfChanged(const dwel::persistor::PersistorPtr &persistor, const T &stored,
                               const T &changed)
    {
        return changed == stored
            || persistor->persist({dwel::persistor::QProtobufPersistObject::create(changed)}, -1);
    }
    // Stores value in member; true when it changed.
    template<typename T>
    static bool assign(T &member, const T &value)
    {
        if (member == value)
            return false;
        member = value;
        return true;
    }

private:
    ModelEnvironment *m_models = nullptr;
    InfoEnvironment *m_info = nullptr;
};
