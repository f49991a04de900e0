#pragma once

#include <QByteArray>
#include <QObject>

namespace vorlane {

class ContactManager;
class CryptoEngine;

// An outgoing queue's wait for the public key of its head's receiver. The key is asked of the
// contact manager, and only an answer that may be that ask's ends the wait: one that saved
// other keys only belongs to another ask. An answer that leaves the key missing counts against
// the head, which is given up after kAnswers of them, so a key the server does not give is never
// asked for in a loop and the rows behind the head go on. A failed request is no answer: the
// queue asks again after its retry pause. GUI thread; neither manager is owned.
class ReceiverKeyWait : public QObject
{
    Q_OBJECT

public:
    enum Outcome { Ready, Waiting, Missing };
    static constexpr int kAnswers = 3;

    ReceiverKeyWait(ContactManager *contacts, const CryptoEngine *crypto,
                    QObject *parent = nullptr);

    bool isWaiting() const { return m_waiting; }
    // Ready when the key of the receiver of the head rowId is at hand. Otherwise asks for it
    // (Waiting; answered follows), or gives the head up (Missing) when its answers are used up
    // or the contact manager knows the key to be missing.
    Outcome check(qint64 rowId, const QByteArray &receiver);

signals:
    // The ask ended: the queue passes again, after its retry pause when the request failed.
    void answered(bool requestFailed);

private:
    void finish(bool requestFailed);

    ContactManager *m_contacts;
    const CryptoEngine *m_crypto;
    qint64 m_rowId = 0;
    QByteArray m_receiver; // canonical form
    int m_answers = 0; // answers without the key, for the head m_rowId
    bool m_waiting = false;
    QMetaObject::Connection m_saved;
    QMetaObject::Connection m_failed;
};

} // namespace vorlane
