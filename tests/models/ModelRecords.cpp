/*
 * Builds protobuf records and key hashes in memory for the tests. Nothing is stored here: callers
 * wrap the values with records() and pass them to a database. Fields without a parameter get a
 * fixed value or keep the protobuf default, so a test sets just the ones it is about.
 */
#include "ModelRecords.h"

#include "persistor/QProtobufPersistObject.h"

#include <QCryptographicHash>

using dwel::persistor::PersistableObjectPtrVector;
using dwel::persistor::QProtobufPersistObject;

namespace ModelRecords {

Proto::Message message(qint64 id, qint64 time, const QString &sender, const QString &receiver,
                       const QString &text, const QString &groupUuid)
{
    Proto::Message m;
    m.setMessageId(id);
    // Keeps the two id ranges apart: local id 100 gets server id 1000100, which no small local id
    // can equal by accident.
    m.setRemoteMessageId(id + 1000000);
    m.setTime(time);
    m.setSenderPkHash(sender);
    m.setReceiverPkHash(receiver);
    // The default argument is a null string; it is stored as an empty one, like the other blank
    // fields.
    m.setGroupUuid(groupUuid.isNull() ? QStringLiteral("") : groupUuid);
    m.setText(text);
    m.setMessageType(QStringLiteral("text"));
    m.setStatus(QStringLiteral("sent"));
    m.setEditTime(-1);
    m.setExpiration(-1);
    m.setLinks(QStringLiteral(""));
    m.setAttachmentFileName(QStringLiteral(""));
    return m;
}

Proto::Chat chat(qint64 id, const QString &key, const QString &name, qint64 lmTime)
{
    Proto::Chat c;
    c.setChatId(id);
    c.setContactPkHash(key);
    c.setGroupUuid(QStringLiteral(""));
    c.setName(name);
    c.setLmTime(lmTime);
    c.setLmText(QStringLiteral("last of ") + name);
    return c;
}

Proto::Contact contact(qint64 id, const QString &pkHash, const QString &name, qint64 lastSeen)
{
    Proto::Contact c;
    c.setContactId(id);
    c.setPkHash(pkHash);
    c.setName(name);
    c.setLastSeen(lastSeen);
    c.setPinPass(QStringLiteral(""));
    return c;
}

Proto::Group group(qint64 id, const QString &uuid, const QString &name)
{
    Proto::Group g;
    g.setGroupId(id);
    g.setUuid(uuid);
    g.setName(name);
    g.setPinPass(QStringLiteral(""));
    return g;
}

QString keyHash(int n)
{
    // SHA-256 of the decimal digits, so the same number gives the same key in every run.
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding));
}

QString standardAlphabet(const QString &urlSafe)
{
    // Decoding and encoding again swaps "-" for "+" and "_" for "/"; length and padding stay.
    return QString::fromLatin1(
        QByteArray::fromBase64(urlSafe.toLatin1(), QByteArray::Base64UrlEncoding).toBase64());
}

} // namespace ModelRecords
