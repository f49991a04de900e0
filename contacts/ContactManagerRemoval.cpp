/*
 * Erases a contact and the history shared with it, and reacts when the server denies access to
 * one. Both methods first normalise the hash, since the rows are looked up by that form. The
 * removal deletes from five tables inside one writable transaction and emits its signals only
 * after that transaction has ended. The access error path deletes nothing: it asks for a fresh
 * friend list, or just logs when the contact is not stored.
 */
#include "contacts/ContactManager.h"

#include "contacts/ContactManagerLogging.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/SignalRequestJson.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/message.qpb.h"

#include <QLoggingCategory>

namespace vorlane {

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

void ContactManager::removeContact(const QString &pkHash, qlonglong messageTime, bool sendUpdate)
{
    qCDebug(lcContactManager) << "removeContact" << pkHash;
    const QString canonical = Utils::normalizePkHash(pkHash);
    // A hash that cannot be normalised is still tried as given, so a row stored under such text
    // can be removed too.
    const QString stored = canonical.isEmpty() ? pkHash : canonical;
    // An unknown contact ends here with no signal emitted, so a second removal of the same contact
    // does nothing.
    if (stored.isEmpty()
        || m_db->wcontacts()->loadByField(QStringLiteral("pkHash"), stored).isEmpty())
        return;

    const auto transaction = m_db->beginWritableTransaction();
    m_db->wcontacts()->removeByField(QStringLiteral("pkHash"), stored);
    m_db->wchats()->removeByField(QStringLiteral("contactPkHash"), stored);
    m_db->wusers()->removeByField(QStringLiteral("pkHash"), stored);

    const Condition sender
        = ConditionUtil::make(QStringLiteral("senderPkHash"), stored, ConditionUtil::Equal);
    const Condition receiver
        = ConditionUtil::make(QStringLiteral("receiverPkHash"), stored, ConditionUtil::Equal);
    const Condition either = ConditionUtil::unionAll({&sender, &receiver}, ConditionUtil::Or);
    const Condition noGroup = ConditionUtil::make(QStringLiteral("groupUuid"), QStringLiteral(""),
                                                  ConditionUtil::Equal);
    const Condition until = ConditionUtil::make(QStringLiteral("time"), qint64(messageTime),
                                                ConditionUtil::LessOrEqual);
    // The time limit applies to messages and signals only; the contact, chat and user rows go in
    // any case. With messageTime 1000, a row at 1000 is deleted and one at 1001 stays; with 0 or
    // less, no limit is added.
    QList<const Condition *> parts {&either, &noGroup};
    if (messageTime > 0)
        parts.append(&until);
    const Condition history = ConditionUtil::unionAll(parts, ConditionUtil::And);
    m_db->wmessages()->remove(history);
    // A clear or delete of the chat still waiting to go out is spared, so that clearing the
    // chat for both sides right before the removal reaches the contact.
    const Condition sending = ConditionUtil::make(QStringLiteral("status"),
                                                  QStringLiteral("sending"), ConditionUtil::Equal);
    QList<qint64> spared;
    for (const auto &row : m_db->wsignalMessages()->load(
             ConditionUtil::unionAll({&history, &sending}, ConditionUtil::And))) {
        const auto signal = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (signal
            && (signal->systemType() == SignalRequestJson::ClearChat
                || signal->systemType() == SignalRequestJson::DeleteChat))
            spared.append(signal->messageId());
    }
    const Condition notSpared
        = ConditionUtil::makeInArray(QStringLiteral("messageId"), spared, ConditionUtil::NotIn);
    // With nothing spared, the history condition is used alone, which avoids a NOT IN over an
    // empty list. With message 7 spared, the condition becomes history AND messageId NOT IN (7).
    m_db->wsignalMessages()->remove(
        spared.isEmpty() ? history
                         : ConditionUtil::unionAll({&history, &notSpared}, ConditionUtil::And));
    m_db->endWritableTransaction(transaction, true);

    // The flag silences only the notice to the user's own devices; the two signals after it are
    // emitted either way.
    if (sendUpdate)
        emit ownDevicesContactRemoved(stored, messageTime);
    emit friendRelationEndWanted(stored);
    emit profileWanted(stored);
}

void ContactManager::onAccessError(const QString &pkHash)
{
    qCDebug(lcContactManager) << "onAccessError" << pkHash;
    const QString canonical = Utils::normalizePkHash(pkHash);
    if (!canonical.isEmpty()
        && m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), canonical)) {
        emit friendListReloadWanted();
        return;
    }
    qCWarning(lcContactManager) << "onAccessError"
                                << "Contact not found by pkHash" << pkHash;
}

} // namespace vorlane
