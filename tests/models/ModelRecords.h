#pragma once

#include "persistor/PersistableObject.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QString>

// Records for the list model tests, with the fields the models read set to plain defaults.
namespace ModelRecords {

Proto::Message message(qint64 id, qint64 time, const QString &sender, const QString &receiver,
                       const QString &text, const QString &groupUuid = QString());
Proto::Chat chat(qint64 id, const QString &key, const QString &name, qint64 lmTime);
Proto::Contact contact(qint64 id, const QString &pkHash, const QString &name, qint64 lastSeen);
Proto::Group group(qint64 id, const QString &uuid, const QString &name);

template<typename T>
dwel::persistor::PersistableObjectPtrVector records(const QList<T> &values)
{
    dwel::persistor::PersistableObjectPtrVector result;
    for (const T &value : values)
        result.append(dwel::persistor::QProtobufPersistObject::create(value));
    return result;
}

// A key hash made from a number, 44 characters of URL-safe Base64.
QString keyHash(int n);

// The same key in standard Base64, the form some stored records carry.
QString standardAlphabet(const QString &urlSafe);

} // namespace ModelRecords
