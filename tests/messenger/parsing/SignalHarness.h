#pragma once

#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/IncomingContacts.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/MessageParser.h"
#include "messenger/parsing/OwnDeviceChanges.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The service-message intake over a fixture of its own, for its fuzz targets (fuzz/) and for the
// test that replays their inputs: an account database in a temporary folder with contacts, a
// group with its members, messages of several chats (remote ids that repeat across them) and call
// records, committed once. Each input is one fetched item, parsed inside a writable transaction
// that is rolled back afterwards, so that every input meets the same rows, and checked against
// what the intake promises.
//
// An input is a flags byte and the plaintext document of the item, whose names "$OWN", "$SYNC",
// "$PEER", "$OTHER", "$MEMBER" and "$STRANGER" stand for those key hashes (the account's own are
// made afresh by every harness). GUI thread, with an application object.
namespace SignalHarness {

// Key hashes (stored form) of the parties the fixture knows.
struct Hashes
{
    QString own;
    QString sync; // the main device's key, which this device holds
    QString peer; // a contact with a one-to-one chat, and a member of the group
    QString other; // a contact with a chat of its own
    QString member; // a group member without a chat of its own
    QString stranger; // nobody's contact, not in the group
};

// Takes what the account's other devices report and notes what breaks the intake's promise:
// every key hash in the stored form, and none of the account's own naming a contact.
class CheckingChanges : public vorlane::OwnDeviceChanges
{
public:
    explicit CheckingChanges(const Hashes *hashes) : m_hashes(hashes) { }

    void setOwnProfile(const QString &, const QString &, const QString &) override { }
    void updateContact(const QString &pkHash, const Field &, const Field &, const Field &) override
    {
        checkContact(pkHash);
    }
    void updateContactAvatar(const QString &pkHash, const Field &) override { checkStored(pkHash); }
    void removeContact(const QString &pkHash, qint64) override { checkContact(pkHash); }
    void setFavoritesAvatar(const QString &) override { }
    void setFavoritesName(const QString &) override { }
    void setFriendRequestTemplate(const QString &) override { }

    QStringList problems;

private:
    void checkStored(const QString &pkHash);
    void checkContact(const QString &pkHash);

    const Hashes *m_hashes;
};

class Harness
{
public:
    // isValid() tells whether the fixture was made.
    Harness();
    ~Harness();
    bool isValid() const { return m_valid; }

    // What the input broke, empty when nothing. The signal target's input: flags bits 0-2 the
    // sender (0 the peer, 1 the own key, 2 the sync key, 3 the member, 4 or above the stranger,
    // 5 the other contact), bit 3 a group item, bit 4 an outgoing copy. Its promises:
    // - a change in the request family touches only the chat the item names (the one-to-one
    //   chat with its party, or its group), whoever sent it;
    // - an item that is not the account's (its own keys, an outgoing copy of a request, an
    //   outgoing own-device document filed under no contact) leaves every other chat as it was,
    //   edits no message that another party wrote and no call record, and stores messages
    //   (member change notices too) of its sender only;
    // - a group item takes another party's message only from the account or the peer, who
    //   holds the group's rights (the member holds all but deleting others' messages and
    //   clearing the group);
    // - what comes back are receipts only, of the item's parties.
    QString signalViolation(const QByteArray &input);
    // The own-device target's input: flags % 3 picks the sender: 0 the sync key, 1 an outgoing
    // copy under no contact, 2 this device's own key (whose documents are ignored). Its promises,
    // for documents of the own-device family:
    // - the key hashes handed on are in the stored form, and none of the account's own names a
    //   contact;
    // - contact, profile, favourites and request-text documents change no message or call;
    // - a history entry never takes the place of another message: every stored message keeps
    //   its kind, its parties and its chat, and none goes;
    // - removed messages are the ones listed, cleared ones those of the chat named;
    // - a call document changes only the record of its own session, and no call lasts less
    //   than nothing.
    QString ownDeviceViolation(const QByteArray &input);

    const Hashes &hashes() const { return m_hashes; }

private:
    struct Outcome;
    Outcome parse(const QString &from, bool group, bool outgoing, const QByteArray &document);
    bool isInChat(const Proto::Message &row, const QString &contact,
                  const QString &groupUuid) const;
    QByteArray named(QByteArray document) const;
    bool storeFixture();

    QTemporaryDir m_dir;
    Hashes m_hashes;
    vorlane::CryptoEngine m_crypto;
    vorlane::LocalIds m_ids;
    std::unique_ptr<vorlane::IncomingContacts> m_contacts;
    std::unique_ptr<vorlane::MessageClock> m_clock;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<vorlane::MessageParser> m_parser;
    CheckingChanges m_changes;
    bool m_valid = false;
};

} // namespace SignalHarness
