/*
 * Gets one receiver key at a time for the head of a queue. check() asks for the key and listens to
 * two signals of the contact manager; the first that fits leads to finish(), which ends the
 * listening and emits answered(). The caller then calls check() again with the same row id, which
 * is what lets the answers add up, and must not call it while isWaiting().
 */
#include "messenger/messages/ReceiverKeyWait.h"

#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/engine/KeyHash.h"
#include "messenger/messages/MessageManagerLogging.h"

#include <QSet>

namespace vorlane {

ReceiverKeyWait::ReceiverKeyWait(ContactManager *contacts, const CryptoEngine *crypto,
                                 QObject *parent)
    : QObject(parent), m_contacts(contacts), m_crypto(crypto)
{ }

ReceiverKeyWait::Outcome ReceiverKeyWait::check(qint64 rowId, const QByteArray &receiver)
{
    if (m_crypto->isHavePubkey(receiver))
        return Ready;
    if (rowId != m_rowId) {
        m_rowId = rowId;
        m_answers = 0;
    }
    // Counts 0, 1 and 2 still lead to an ask; after the third answer without the key the next
    // check gives Missing without asking.
    if (m_answers >= kAnswers || !m_contacts->getPubkeys({receiver})) {
        qCWarning(lcMessageManager)
            << "check"
            << "No public key for" << receiver << "after" << m_answers << "answers";
        m_rowId = 0;
        return Missing;
    }
    // The own key needs no request: it is at hand once asked for.
    if (m_crypto->isHavePubkey(receiver))
        return Ready;
    m_receiver = KeyHash::canonical(receiver);
    m_waiting = true;
    m_saved = connect(m_contacts, &ContactManager::pubKeysSaved, this,
                      [this](const QSet<QByteArray> &saved) {
                          // The answer to a one-hash ask saved that key or nothing.
                          if (!saved.isEmpty() && !saved.contains(m_receiver))
                              return;
                          finish(false);
                      });
    m_failed
        = connect(m_contacts, &ContactManager::pubkeyRequestError, this,
                  [this](const QList<QByteArray> &hashes) {
                      if (hashes.size() == 1 && KeyHash::canonical(hashes.first()) == m_receiver)
                          finish(true);
                  });
    return Waiting;
}

void ReceiverKeyWait::finish(bool requestFailed)
{
    // All waiting state is cleared before the signal, since a slot may call check() at once and
    // begin a new wait.
    disconnect(m_saved);
    disconnect(m_failed);
    m_waiting = false;
    if (!requestFailed && !m_crypto->isHavePubkey(m_receiver))
        ++m_answers;
    emit answered(requestFailed);
}

} // namespace vorlane
