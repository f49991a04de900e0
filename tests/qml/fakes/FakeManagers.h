/*
 * Lets the Quick tests drive QML documents without the real managers behind them. A test writes a
 * property, the setter that moc generates stores the value and emits the notify signal, and the
 * documents react; the calls they make in turn go to the Journal handed to the constructors and
 * are answered from those same properties. As a rule a call leaves an entry and starts nothing, so
 * its outcome comes when the test sets a property or emits a signal itself. A few static helpers
 * ask the real classes instead, so that their rules hold here too.
 */
#pragma once

#include "FakeObject.h"

#include "contacts/ContactManager.h"
#include "contacts/LinkChecker.h"
#include "groups/NewGroupStructure.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/Peer.h"
#include "messenger/parsing/PeerData.h"
#include "persistor/PersistableObject.h"
#include "sync/SyncManager.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <utility>

// The managers of the fake messenger: the properties the documents read, settable, and the
// calls they make, journalled. A screen that uses more of a manager adds it here, as the real
// manager has it (name, argument and result types).

class FakeAccount : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(QString dashboardLayout MEMBER m_dashboardLayout NOTIFY dashboardLayoutChanged)
    Q_PROPERTY(QString friendRequestTemplate MEMBER m_friendRequestTemplate NOTIFY
                   friendRequestTemplateChanged)
    Q_PROPERTY(QString shortContactLink MEMBER m_shortContactLink NOTIFY shortContactLinkChanged)
    Q_PROPERTY(int onboardingHQ MEMBER m_onboardingHQ NOTIFY onboardingHQChanged)
    Q_PROPERTY(int onboardingHQLabel MEMBER m_onboardingHQLabel NOTIFY onboardingHQLabelChanged)
    Q_PROPERTY(QString compressionParameters MEMBER m_compressionParameters NOTIFY
                   compressionParametersChanged)
    // What config() answers, by key ("user.name" ...).
    Q_PROPERTY(QVariantMap configValues MEMBER m_configValues NOTIFY configValuesChanged)
    Q_PROPERTY(QString networkProviderAddress MEMBER m_networkProviderAddress NOTIFY
                   networkProviderAddressChanged)
    Q_PROPERTY(QString networkDefaultAddress MEMBER m_networkDefaultAddress NOTIFY
                   networkDefaultAddressChanged)

public:
    FakeAccount(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("account"), journal, parent)
    { }

    // Looks the key up whole, so the dot in "user.name" has no meaning of its own. With
    // configValues holding only "user.name", config("user.name", "x") gives the stored value and
    // config("user.mail", "x") gives "x"; without a default the answer is an invalid QVariant,
    // which QML sees as undefined. The lookup leaves no journal entry.
    Q_INVOKABLE QVariant config(const QString &key, const QVariant &defaultValue = {}) const
    {
        return m_configValues.value(key, defaultValue);
    }

signals:
    // A notify signal with one parameter of the property's type gets the new value from the
    // generated setter, so a handler can use layout without reading the property back. Writing the
    // value it already has emits nothing.
    void dashboardLayoutChanged(const QString &layout);
    void friendRequestTemplateChanged();
    void shortContactLinkChanged();
    void onboardingHQChanged();
    void onboardingHQLabelChanged();
    void compressionParametersChanged();
    void configValuesChanged();
    void networkProviderAddressChanged();
    void networkDefaultAddressChanged();

private:
    // Empty at the start, so config() answers its default for every key until a test fills the
    // map.
    QVariantMap m_configValues;
    QString m_dashboardLayout;
    QString m_friendRequestTemplate;
    QString m_shortContactLink;
    int m_onboardingHQ = 0;
    int m_onboardingHQLabel = 0;
    QString m_compressionParameters;
    QString m_networkProviderAddress;
    QString m_networkDefaultAddress;
};

// The link check answers the links of contactLinks as contact links (the link itself as their
// contact URL) and every other link as none; while holdLinkChecks is set, the answers wait for
// answerLinkChecks().
class FakeContacts : public FakeObject, public vorlane::LinkChecker
{
    Q_OBJECT
    Q_INTERFACES(vorlane::LinkChecker)
    Q_PROPERTY(QString selfContactLink MEMBER m_selfContactLink NOTIFY selfContactLinkChanged)
    Q_PROPERTY(QStringList blocklist MEMBER m_blocklist NOTIFY blocklistChanged)
    Q_PROPERTY(int newRequestsCount MEMBER m_newRequestsCount NOTIFY newRequestsCountChanged)
    // What linkInfo() reads from any link (the card's fields: pkHash, name...), and the answers
    // about its key hash.
    Q_PROPERTY(QVariantMap linkCard MEMBER m_linkCard NOTIFY linkCardChanged)
    Q_PROPERTY(bool linkIsMine MEMBER m_linkIsMine NOTIFY linkIsMineChanged)
    Q_PROPERTY(bool linkIsNew MEMBER m_linkIsNew NOTIFY linkIsNewChanged)
    Q_PROPERTY(QStringList contactLinks MEMBER m_contactLinks NOTIFY contactLinksChanged)
    Q_PROPERTY(bool holdLinkChecks MEMBER m_holdLinkChecks NOTIFY holdLinkChecksChanged)
    Q_PROPERTY(bool importResult MEMBER m_importResult NOTIFY importResultChanged)

public:
    // The name passed to FakeObject marks this fake's entries in the journal: blockUser(h) is
    // recorded as "contacts" "blockUser" with h. Renaming it breaks the tests that expect such
    // entries.
    FakeContacts(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("contacts"), journal, parent)
    { }

    // Records the request and stops there. A test that needs the copy finished emits
    // contactLinkCopied with the same fingerprint.
    Q_INVOKABLE void copyContactLinkAsync(const QString &fingerprint)
    {
        journal("copyContactLinkAsync", {fingerprint});
    }
    // The blocklist property is not touched by blocking or unblocking; a test that wants the list
    // to follow the call writes blocklist itself.
    Q_INVOKABLE void blockUser(const QString &pkHash) { journal("blockUser", {pkHash}); }
    Q_INVOKABLE void unblockUser(const QString &pkHash) { journal("unblockUser", {pkHash}); }
    Q_INVOKABLE void removeContact(const QString &pkHash) { journal("removeContact", {pkHash}); }
    // The answer is importResult whatever the link is, and contactAdded does not follow a true
    // result by itself.
    Q_INVOKABLE bool importContact(const QString &link)
    {
        journal("importContact", {link});
        return m_importResult;
    }
    Q_INVOKABLE void loadProfile(const QString &pkHash) { journal("loadProfile", {pkHash}); }
    // The link is journalled but not parsed: two different links give the same linkCard. A test
    // that moves from one link to another changes linkCard in between.
    Q_INVOKABLE QVariantMap linkInfo(const QString &link)
    {
        journal("linkInfo", {link});
        return m_linkCard;
    }
    // Independent of isNewContact(): the two answers come from separate flags, so a test must set
    // both to describe a consistent contact. The hash plays no part in either answer.
    Q_INVOKABLE bool isMyContact(const QString &pkHash) const
    {
        journal("isMyContact", {pkHash});
        return m_linkIsMine;
    }
    // The real manager's check.
    Q_INVOKABLE static bool validatePkHash(const QString &pkHash)
    {
        // Static and not journalled, so a document meets the same rule for a valid hash as in the
        // application, and a test has to use hashes that pass it.
        return vorlane::ContactManager::validatePkHash(pkHash);
    }
    Q_INVOKABLE bool isNewContact(const QString &pkHash)
    {
        journal("isNewContact", {pkHash});
        return m_linkIsNew;
    }
    Q_INVOKABLE void replyToFriendRequest(const QString &pkHash, const QString &action)
    {
        journal("replyToFriendRequest", {pkHash, action});
    }
    Q_INVOKABLE void aboutToRejectRequest(const QString &pkHash, bool reject)
    {
        journal("aboutToRejectRequest", {pkHash, reject});
    }

    // Answers in one of two ways. Without holdLinkChecks the answer runs inside this call, before
    // checkLink() returns, so a caller must be ready for it at once; with it the answer is stored
    // until answerLinkChecks(). The check is journalled in both cases.
    void checkLink(const QString &link, QObject *context, Answer answer) override
    {
        journal("checkLink", {link});
        // The link must equal an entry of contactLinks exactly, including case. An empty QUrl
        // stands for "not a contact link". The result is fixed here, so changing contactLinks
        // while the check is held does not alter its answer.
        const QUrl url = m_contactLinks.contains(link) ? QUrl(link) : QUrl();
        if (!m_holdLinkChecks) {
            answer(url);
            return;
        }
        // The QPointer turns null when the context object is destroyed, so an answer held past
        // that point is dropped instead of running into a dead object. A raw pointer would still
        // look valid. A held check made with a null context is dropped in the same way.
        m_heldLinkChecks << [context = QPointer<QObject>(context), answer, url] {
            if (context)
                answer(url);
        };
    }
    // Runs the held answers in the order in which the checks were made. Clearing holdLinkChecks
    // alone releases none of them; it only lets later checks answer at once.
    Q_INVOKABLE void answerLinkChecks()
    {
        // The list is emptied before the first answer runs. An answer may start another check,
        // which while holding appends to m_heldLinkChecks; that goes into the fresh list and waits
        // for the next call, and the list being looped over stays unchanged.
        const auto held = std::exchange(m_heldLinkChecks, {});
        for (const auto &answer : held)
            answer();
    }
    Q_INVOKABLE void sendFriendRequest(const QString &pkHash, const QString &message = QString())
    {
        journal("sendFriendRequest", {pkHash, message});
    }
    Q_INVOKABLE void hideFriendRequestNotifications(const QString &status)
    {
        journal("hideFriendRequestNotifications", {status});
    }
    Q_INVOKABLE void updateEditedAvatar(const QString &pkHash, bool avatarEdited)
    {
        journal("updateEditedAvatar", {pkHash, avatarEdited});
    }

signals:
    void linkCardChanged();
    void importResultChanged();
    void linkIsMineChanged();
    void linkIsNewChanged();
    // No call of this fake emits this signal; a test does, for example after it has seen
    // importContact in the journal.
    void contactAdded(const QString &pkHash);
    void contactLinksChanged();
    void holdLinkChecksChanged();
    void selfContactLinkChanged();
    void blocklistChanged();
    // The setter passes the new count along, so going from 0 to 2 emits
    // newRequestsCountChanged(2).
    void newRequestsCountChanged(int count);
    void contactLinkCopied(const QString &fingerprint);

private:
    QString m_selfContactLink;
    // The initial flags describe the plain case: an import succeeds, and the link belongs to
    // somebody else who is not yet a contact. A test sets only what differs from that.
    bool m_importResult = true;
    QStringList m_blocklist;
    int m_newRequestsCount = 0;
    QVariantMap m_linkCard;
    bool m_linkIsMine = false;
    bool m_linkIsNew = true;
    QStringList m_contactLinks;
    bool m_holdLinkChecks = false;
    // Each entry carries its own guarded context, callback and URL, so it can run later with no
    // arguments.
    QList<std::function<void()>> m_heldLinkChecks;
};

// The calls leave both properties as they are: after readAllMessagesInChat() totalUnread keeps its
// value until a test lowers it, and createFavorites() sets no favoritesAvatar.
class FakeChats : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalUnread MEMBER m_totalUnread NOTIFY totalUnreadChanged)
    Q_PROPERTY(QString favoritesAvatar MEMBER m_favoritesAvatar NOTIFY favoritesAvatarChanged)

public:
    FakeChats(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("chats"), journal, parent)
    { }

    // The type is recorded as a plain number, so a test compares it with the number the document
    // passed, next to the peer's id.
    Q_INVOKABLE void readAllMessagesInChat(const QString &peerId, int type)
    {
        journal("readAllMessagesInChat", {peerId, type});
    }
    Q_INVOKABLE void createFavorites() { journal("createFavorites"); }
    Q_INVOKABLE void updateFavoritesName(const QString &name)
    {
        journal("updateFavoritesName", {name});
    }

signals:
    void totalUnreadChanged();
    void favoritesAvatarChanged();

private:
    qint64 m_totalUnread = 0;
    QString m_favoritesAvatar;
};

class FakeAvatarStorage : public FakeObject
{
    Q_OBJECT
    // The stored picture's path by avatar id; an id not listed has none.
    Q_PROPERTY(QVariantMap imagePaths MEMBER m_imagePaths NOTIFY imagePathsChanged)
    // What saveImage() answers.
    Q_PROPERTY(bool saveResult MEMBER m_saveResult NOTIFY saveResultChanged)

public:
    FakeAvatarStorage(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("avatarStorage"), journal, parent)
    { }

    // An id missing from imagePaths yields an invalid QVariant, which toString() turns into an
    // empty string, so a document sees "no picture" as an empty path.
    Q_INVOKABLE QString getImagePath(const QString &id) const
    {
        journal("getImagePath", {id});
        return m_imagePaths.value(id).toString();
    }
    // Both overloads are journalled under the name "saveImage" with four arguments. They are told
    // apart by the last two: a point and a size here, two booleans in the other.
    Q_INVOKABLE bool saveImage(const QString &id, const QString &path, const QPoint &topLeft,
                               const QSize &size)
    {
        journal("saveImage", {id, path, topLeft, size});
        return m_saveResult;
    }
    // Defaults are journalled like given arguments: saveImage(id, path) is recorded as id, path,
    // false, false. A true result does not add the picture to imagePaths, so getImagePath()
    // answers as before the save.
    Q_INVOKABLE bool saveImage(const QString &id, const QString &path, bool isPublic = false,
                               bool sendUpdate = false)
    {
        journal("saveImage", {id, path, isPublic, sendUpdate});
        return m_saveResult;
    }
    Q_INVOKABLE void uploadImage(const QString &id) { journal("uploadImage", {id}); }

signals:
    void imagePathsChanged();
    void saveResultChanged();

private:
    QVariantMap m_imagePaths;
    // Saves succeed unless a test says otherwise; the flag serves both overloads.
    bool m_saveResult = true;
};

// findChatOfForwardOriginal() answers foundChat; clearChat() answers clearChatResult.
class FakeMessages : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(QString foundChat MEMBER m_foundChat NOTIFY foundChatChanged)
    Q_PROPERTY(bool clearChatResult MEMBER m_clearChatResult NOTIFY clearChatResultChanged)

public:
    FakeMessages(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("messages"), journal, parent)
    { }

    // The ids of the stored copies; the fake stores none.
    Q_INVOKABLE QList<quint64> sendMessage(QObject *data)
    {
        // The variant holds the pointer to the message object, not a copy of its fields. A test
        // that reads those fields through the entry needs the object to be still alive and sees
        // its present state.
        journal("sendMessage", {QVariant::fromValue(data)});
        return {};
    }
    Q_INVOKABLE void editMessage(const QString &messageId, const QString &text)
    {
        journal("editMessage", {messageId, text});
    }
    Q_INVOKABLE void sendContactMessage(const QVariantList &contacts,
                                        const vorlane::PeerData &peerData,
                                        const QString &replyMessageId)
    {
        // Just the id of the peer is recorded. The peer's type is lost here, so a test cannot tell
        // from this entry whether the receiver was of one type or another.
        journal("sendContactMessage", {QVariant(contacts), peerData.peerId, replyMessageId});
    }
    Q_INVOKABLE void removeMessages(const QVariantList &messageIds, bool removeForRemote)
    {
        // Wrapping the list in a QVariant keeps it as one argument: removing messages 7 and 9 for
        // the remote side too is recorded as a list of two ids followed by true.
        journal("removeMessages", {QVariant(messageIds), removeForRemote});
    }
    Q_INVOKABLE void sendMessagesRemovedSelf(const QVariantList &messageIds)
    {
        journal("sendMessagesRemovedSelf", {QVariant(messageIds)});
    }
    // Both the contact's hash and the group's uuid are recorded as they came, with no check that
    // one of them is set. The result is clearChatResult in each case, and nothing is cleared.
    Q_INVOKABLE bool clearChat(const QString &pkHash, const QString &groupUuid,
                               bool removeForRemote, bool removeChat = false)
    {
        journal("clearChat", {pkHash, groupUuid, removeForRemote, removeChat});
        return m_clearChatResult;
    }
    Q_INVOKABLE void sendFriendRequestTemplateUpdate(const QString &text)
    {
        journal("sendFriendRequestTemplateUpdate", {text});
    }
    Q_INVOKABLE void updateMessageStatus(const QString &id,
                                         vorlane::MessageManager::MessageStatus newStatus)
    {
        // The enum is stored as an int, so a test compares the entry with a number and not with
        // the status name.
        journal("updateMessageStatus", {id, int(newStatus)});
    }
    // The real manager's conversion.
    Q_INVOKABLE static vorlane::MessageManager::MessageStatus stringToStatus(const QString &status)
    {
        return vorlane::MessageManager::stringToStatus(status);
    }
    // Gives foundChat for whatever id is asked, and an empty string until a test sets one.
    Q_INVOKABLE QString findChatOfForwardOriginal(const QString &forwardId) const
    {
        journal("findChatOfForwardOriginal", {forwardId});
        return m_foundChat;
    }
    // Sends nothing and emits neither sendingSyncLogs nor syncLogsSent. A test that follows the
    // whole exchange emits the two in turn after it finds this entry.
    Q_INVOKABLE void sendSyncLogs(const QString &message) { journal("sendSyncLogs", {message}); }

signals:
    void foundChatChanged();
    void clearChatResultChanged();
    // As the real manager has them (the ids as a list a test can hand over); a test emits them.
    void sendingSyncLogs(const QVariantList &messageIds);
    void syncLogsSent();
    // Can be emitted for an id of the test's choice; it need not come from sendMessage(), which
    // returns an empty list.
    void sendMessageError(qlonglong messageId, const QString &errorMessage);

private:
    QString m_foundChat;
    bool m_clearChatResult = true;
};

class FakeGroups : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList membersList MEMBER m_membersList NOTIFY membersListChanged)
    // The groups whose member list is on its way, which a test sets.
    Q_PROPERTY(
        QStringList pendingMemberLists MEMBER m_pendingMemberLists NOTIFY pendingMemberListsChanged)

public:
    FakeGroups(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("groups"), journal, parent)
    { }

    // Records the pointer to the structure. No group is made, so the document keeps waiting until
    // a test emits groupCreated, with success true or false.
    Q_INVOKABLE void createGroup(QObject *structure)
    {
        journal("createGroup", {QVariant::fromValue(structure)});
    }
    Q_INVOKABLE void getGroupInfo(const QString &uuid) { journal("getGroupInfo", {uuid}); }
    Q_INVOKABLE void removeGroup(const QString &uuid) { journal("removeGroup", {uuid}); }
    Q_INVOKABLE void removeGroupMember(const QString &uuid, const QString &pkHash)
    {
        journal("removeGroupMember", {uuid, pkHash});
    }
    // A new structure owned by the caller, as the real manager's.
    Q_INVOKABLE NewGroupStructure *makeNewGroupStructure()
    {
        journal("makeNewGroupStructure");
        // Created without a parent and not remembered here, so the fake never frees it and each
        // call gives a separate structure.
        return new NewGroupStructure;
    }
    // Every group has the same members as far as this answer goes. It does not look at
    // pendingMemberLists either, so a group still marked as pending gets the full membersList
    // unless a test empties it.
    Q_INVOKABLE QVariantList getGroupMembersList(const QString &uuid)
    {
        journal("getGroupMembersList", {uuid});
        return m_membersList;
    }
    // A plain question with no journal entry, so a binding may evaluate it often without
    // disturbing the recorded calls. The uuid must match an entry exactly, case included.
    Q_INVOKABLE bool isMemberListPending(const QString &uuid) const
    {
        return m_pendingMemberLists.contains(uuid);
    }
    // With the uuid beside it the contacts list becomes one nested argument of the entry.
    // membersList does not grow by the call.
    Q_INVOKABLE void addGroupMembers(const QString &uuid, const QVariantList &contacts)
    {
        journal("addGroupMembers", {uuid, contacts});
    }
    Q_INVOKABLE void updateGroupName(const QString &uuid, const QString &name)
    {
        journal("updateGroupName", {uuid, name});
    }
    Q_INVOKABLE void transferOwnership(const QString &uuid, const QString &pkHash)
    {
        journal("transferOwnership", {uuid, pkHash});
    }
    Q_INVOKABLE void addGroupCallMembers(const QString &groupUuid, const QVariantList &contacts,
                                         const QString &sessionId)
    {
        journal("addGroupCallMembers", {groupUuid, contacts, sessionId});
    }

signals:
    void membersListChanged();
    void pendingMemberListsChanged();
    // As the real manager has them; a test emits them to drive a document.
    void groupCreated(NewGroupStructure *group, bool success);
    // Writing pendingMemberLists emits pendingMemberListsChanged but not this signal. A test
    // writes the list first and emits this afterwards, so that a handler which asks
    // isMemberListPending() gets the new state.
    void memberListPendingChanged(const QString &groupUuid, bool pending);
    void groupFailedOneshot(const QString &errorMessage);
    void groupChangeFailed(const QString &groupUuid, const QString &action, const QString &reason);

private:
    QVariantList m_membersList;
    QStringList m_pendingMemberLists;
};

class FakeFiles : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(
        QString hashFromAttachment MEMBER m_hashFromAttachment NOTIFY hashFromAttachmentChanged)
    // What saveFile reports, which a test sets: "" nothing, "notShown" the copy at savedPath
    // that no file manager showed, "savedBefore" the same for a copy an earlier save made,
    // "failed" no copy in the folder savedPath.
    Q_PROPERTY(QString saveOutcome MEMBER m_saveOutcome NOTIFY saveOutcomeChanged)
    Q_PROPERTY(QString savedPath MEMBER m_savedPath NOTIFY savedPathChanged)

public:
    FakeFiles(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("files"), journal, parent)
    { }

    // The answer is true for any id, so a document always goes down the path of a reload that has
    // started.
    Q_INVOKABLE bool reloadAttachment(const QString &attachmentId)
    {
        journal("reloadAttachment", {attachmentId});
        return true;
    }
    // The signal, if there is one, is emitted before the path is returned, so directly connected
    // handlers run while the document is still inside its call. With savedPath "/tmp/a",
    // "notShown" emits savedFileNotShown("/tmp/a", false) and returns "/tmp/a"; "failed" emits
    // saveFailed(id, "/tmp/a") and returns an empty string. An outcome not listed here acts like
    // the empty one.
    Q_INVOKABLE QString saveFile(const QString &attachmentId)
    {
        journal("saveFile", {attachmentId});
        if (m_saveOutcome == QLatin1String("notShown"))
            emit savedFileNotShown(m_savedPath, false);
        else if (m_saveOutcome == QLatin1String("savedBefore"))
            emit savedFileNotShown(m_savedPath, true);
        else if (m_saveOutcome == QLatin1String("failed"))
            emit saveFailed(attachmentId, m_savedPath);
        // With saveOutcome and savedPath both unset the result is empty as well, but no signal
        // came before it. A test of a successful save therefore has to set savedPath.
        return m_saveOutcome == QLatin1String("failed") ? QString() : m_savedPath;
    }
    Q_INVOKABLE void processContactFile(const QString &attachmentId)
    {
        journal("processContactFile", {attachmentId});
    }
    // Answers hashFromAttachment, which a test sets.
    Q_INVOKABLE QString getHashFromAttachment(const QString &attachmentId) const
    {
        journal("getHashFromAttachment", {attachmentId});
        return m_hashFromAttachment;
    }
    Q_INVOKABLE void getLocationInfo(const QString &attachmentId)
    {
        journal("getLocationInfo", {attachmentId});
    }
    // A signal of the real manager; QML emits it by calling it.
    Q_INVOKABLE void cancelProcessing(const QString &attachmentId)
    {
        journal("cancelProcessing", {attachmentId});
    }

signals:
    void hashFromAttachmentChanged();
    void saveOutcomeChanged();
    void savedPathChanged();
    // The second argument is savedPath again, read here as a folder and not as the path of a copy.
    void saveFailed(const QString &attachmentId, const QString &folder);
    void savedFileNotShown(const QString &path, bool savedBefore);

private:
    QString m_hashFromAttachment;
    QString m_saveOutcome;
    QString m_savedPath;
};

// Placing, picking up or hanging up a call leaves activeCall, waitingCall and activeGroupCalls
// alone. To play a call a test sets these properties and emits the matching signals, in the order
// the documents under test expect.
class FakeCalls : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(QString activeCall MEMBER m_activeCall NOTIFY activeCallChanged)
    Q_PROPERTY(QString waitingCall MEMBER m_waitingCall NOTIFY waitingCallChanged)
    Q_PROPERTY(
        QStringList activeGroupCalls MEMBER m_activeGroupCalls NOTIFY activeGroupCallsChanged)
    Q_PROPERTY(
        bool isOutgoingGroupCall MEMBER m_isOutgoingGroupCall NOTIFY isOutgoingGroupCallChanged)
    Q_PROPERTY(qint64 recordedDuration MEMBER m_recordedDuration NOTIFY recordedDurationChanged)

public:
    FakeCalls(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("calls"), journal, parent)
    { }

    Q_INVOKABLE void makeDirectCall(const QString &receiverPkHash)
    {
        journal("makeDirectCall", {receiverPkHash});
    }
    Q_INVOKABLE void hangActiveCall(const QString &sessionId)
    {
        journal("hangActiveCall", {sessionId});
    }
    Q_INVOKABLE void pickActiveCall() { journal("pickActiveCall"); }
    // Without a session id the entry still has two arguments, the second an empty string, so a
    // test expects both.
    Q_INVOKABLE void makeGroupCall(const QString &groupUuid, const QString &sessionId = QString())
    {
        journal("makeGroupCall", {groupUuid, sessionId});
    }
    Q_INVOKABLE void removeCalls(const QVariantList &callIds)
    {
        // The explicit QVariant makes the whole list a single argument: removeCalls([7, 9]) is
        // recorded with one list of two ids, not with two arguments.
        journal("removeCalls", {QVariant(callIds)});
    }
    Q_INVOKABLE void callConnected(const QString &sessionId)
    {
        journal("callConnected", {sessionId});
    }
    // Answers recordedDuration, which a test sets (-1: the call is open).
    Q_INVOKABLE qint64 callDuration(const QString &sessionId) const
    {
        journal("callDuration", {sessionId});
        return m_recordedDuration;
    }

signals:
    void activeCallChanged();
    void waitingCallChanged();
    void activeGroupCallsChanged();
    void isOutgoingGroupCallChanged();
    void recordedDurationChanged();
    // As the call manager has them; a test emits them to drive a document.
    void activeCallWithPeer(vorlane::Peer *peer, QString sessionId);
    void activeCallStarted(vorlane::Peer *peer, QString sessionId);
    void transportReady(QObject *webRtc, QString sessionId);
    void activeIncomingCall(vorlane::Peer *peer, QString sessionId);
    // The new session id comes first and the one it replaces second; both are strings, so swapping
    // them in a test would go unnoticed by the compiler.
    void activePeerCallTransfer(vorlane::Peer *peer, QString sessionId, QString previousSessionId);
    void outgoingCallSessionUserBusy(vorlane::Peer *peer, QString sessionId);
    void callSessionEnded(vorlane::Peer *peer, QString sessionId);
    void conferenceGroupCreated(QString groupUuid, QString name);

private:
    QString m_activeCall;
    QString m_waitingCall;
    QStringList m_activeGroupCalls;
    bool m_isOutgoingGroupCall = false;
    qint64 m_recordedDuration = -1;
};

// The three connection flags are independent. Setting wsOffline does not clear wsConnected, so a
// test that simulates a lost connection writes each flag its documents read.
class FakeApi : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(bool wsConnected MEMBER m_wsConnected NOTIFY wsConnectedChanged)
    Q_PROPERTY(bool wsOffline MEMBER m_wsOffline NOTIFY wsOfflineChanged)
    Q_PROPERTY(bool wsReconnectHack MEMBER m_wsReconnectHack NOTIFY wsReconnectHackChanged)
    // What uuidV5() answers.
    Q_PROPERTY(QString uuid MEMBER m_uuid NOTIFY uuidChanged)

public:
    FakeApi(Journal *journal, QObject *parent) : FakeObject(QStringLiteral("api"), journal, parent)
    { }

    Q_INVOKABLE void updateFeatureFlags() { journal("updateFeatureFlags"); }
    Q_INVOKABLE void updateProxySelector() { journal("updateProxySelector"); }
    // Different fingerprints get the same uuid, which makes results predictable; a test that needs
    // two distinct ones changes uuid between the calls.
    Q_INVOKABLE QString uuidV5(const QString &fingerprint = QString()) const
    {
        journal("uuidV5", {fingerprint});
        return m_uuid;
    }

signals:
    void wsConnectedChanged();
    void wsOfflineChanged();
    void wsReconnectHackChanged();
    // As the API client has them; a test emits them.
    void loginStarted();
    void loggedIn();
    void uuidChanged();

private:
    bool m_wsConnected = true;
    bool m_wsOffline = false;
    // Part of FakeNet::connected as well, which reads it by its property name.
    bool m_wsReconnectHack = false;
    QString m_uuid = QStringLiteral("6BA7B810-9DAD-51D1-80B4-00C04FD430C8");
};

class FakeNet : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(bool online MEMBER m_online NOTIFY onlineChanged)
    Q_PROPERTY(bool ready MEMBER m_ready NOTIFY readyChanged)
    // As the network manager has it: ready, or the event channel reconnected on purpose.
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(FakeApi *api READ api CONSTANT)

public:
    // connected has no member or setter of its own, so its change signal is chained to those of
    // the two values it is computed from. Without these connections a binding on connected would
    // keep its old value. The API object has to exist first, which the initializer list ensures.
    FakeNet(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("net"), journal, parent), m_api(new FakeApi(journal, this))
    {
        // The setter stores ready before it emits, so whoever reads connected in response gets the
        // new result. The signal may come without a change: with ready true, switching
        // wsReconnectHack on emits it although connected stays true.
        connect(this, &FakeNet::readyChanged, this, &FakeNet::connectedChanged);
        connect(m_api, &FakeApi::wsReconnectHackChanged, this, &FakeNet::connectedChanged);
    }

    FakeApi *api() const { return m_api; }
    // With ready false and wsReconnectHack true the result is true; online has no influence. The
    // flag is read by name because FakeApi has no getter for it. If the property were renamed,
    // this would still compile, and the invalid QVariant would count as false.
    bool isConnected() const { return m_ready || m_api->property("wsReconnectHack").toBool(); }

signals:
    void onlineChanged();
    void readyChanged();
    void connectedChanged();

private:
    bool m_online = true;
    bool m_ready = true;
    FakeApi *m_api;
};

// A test plays the sync step by step: it waits for a call in the journal, then writes status,
// syncId or another property, or emits a signal. acknowledgeImportLeftOut() is the one call that
// changes a property by itself.
class FakeSync : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(vorlane::SyncManager::Status status MEMBER m_status NOTIFY statusChanged)
    Q_PROPERTY(QString syncId MEMBER m_syncId NOTIFY syncIdChanged)
    Q_PROPERTY(QString syncPass MEMBER m_syncPass NOTIFY syncPassChanged)
    Q_PROPERTY(QString syncLink MEMBER m_syncLink NOTIFY syncLinkChanged)
    Q_PROPERTY(int passwordStrength MEMBER m_passwordStrength NOTIFY passwordStrengthChanged)
    Q_PROPERTY(QString fileUuid MEMBER m_fileUuid NOTIFY fileUuidChanged)
    Q_PROPERTY(bool haveLoginError MEMBER m_haveLoginError NOTIFY haveLoginErrorChanged)
    Q_PROPERTY(int importLeftOut MEMBER m_importLeftOut NOTIFY importLeftOutChanged)
    Q_PROPERTY(vorlane::SyncManager::ErrorReason errorReason MEMBER m_errorReason NOTIFY
                   errorReasonChanged)

public:
    FakeSync(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("sync"), journal, parent)
    { }

    Q_INVOKABLE void cancelSync() { journal("cancelSync"); }
    // A call without arguments is recorded as an empty id and false, so a test can tell it from
    // the deletion of a particular sync.
    Q_INVOKABLE void deleteSync(const QString &syncId = QString(), bool isForce = false)
    {
        journal("deleteSync", {syncId, isForce});
    }
    // Leaves syncId as it is. The test supplies the id by writing the property, which also emits
    // syncIdChanged with the new value; generateSyncPass() and syncPass work alike.
    Q_INVOKABLE void requestSyncId() { journal("requestSyncId"); }
    Q_INVOKABLE void generateSyncPass() { journal("generateSyncPass"); }
    // Answers nothing by itself: a test emits passwordError or sets the status.
    Q_INVOKABLE bool verifyPassword(const QString &password)
    {
        journal("verifyPassword", {password});
        return false;
    }
    Q_INVOKABLE void getSync(bool isMaster) { journal("getSync", {isMaster}); }
    Q_INVOKABLE void putSync(const QString &fileUuid, const QString &syncId)
    {
        journal("putSync", {fileUuid, syncId});
    }
    Q_INVOKABLE void putSyncState(const QString &syncId, const QString &state)
    {
        journal("putSyncState", {syncId, state});
    }
    Q_INVOKABLE void compressMasterZip(const QString &password)
    {
        journal("compressMasterZip", {password});
    }
    Q_INVOKABLE void uploadSyncFile(const QString &filePath)
    {
        journal("uploadSyncFile", {filePath});
    }
    // Plays the user's confirmation to the end: with importLeftOut at 3 the call is journalled,
    // the count becomes 0 and the documents are told.
    Q_INVOKABLE void acknowledgeImportLeftOut()
    {
        journal("acknowledgeImportLeftOut");
        // Assigning the member bypasses the generated setter, so the signal has to be emitted by
        // hand, and after the assignment, or bindings would read the old count. It is emitted even
        // if the count was 0 already.
        m_importLeftOut = 0;
        emit importLeftOutChanged();
    }

signals:
    void statusChanged();
    // Emitted by the property's setter with the new id, so a test normally writes syncId rather
    // than emitting this directly.
    void syncIdChanged(QString syncId);
    void syncPassChanged(QString syncPass);
    void syncLinkChanged();
    void passwordStrengthChanged();
    void fileUuidChanged();
    void haveLoginErrorChanged();
    void importLeftOutChanged();
    void errorReasonChanged();
    // As the real manager has them; a test emits them.
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void passwordError();
    void syncRemoved();
    void syncCompleted();
    void syncPutCompleted(QString result);
    void syncSlavesReceived(QVariantList slaves);

private:
    // The real manager's enum is used, so documents that compare with its named values work
    // unchanged against the fake.
    vorlane::SyncManager::Status m_status = vorlane::SyncManager::Null;
    QString m_syncId;
    QString m_syncPass;
    QString m_syncLink;
    int m_passwordStrength = 0;
    QString m_fileUuid;
    bool m_haveLoginError = false;
    int m_importLeftOut = 0;
    vorlane::SyncManager::ErrorReason m_errorReason = vorlane::SyncManager::NoErrorReason;
};

// The support group starts as the empty peer, as the real manager's does.
class FakeSupport : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Peer *supportGroup MEMBER m_supportGroup NOTIFY supportGroupChanged)
    Q_PROPERTY(QString supportPkHash MEMBER m_supportPkHash NOTIFY supportPkHashChanged)

public:
    // The group is a real Peer with this fake as its parent, so documents can read its fields from
    // the start without a null check. If a test sets another peer, the first one stays alive as a
    // child until the fake goes.
    FakeSupport(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("support"), journal, parent),
          m_supportGroup(new vorlane::Peer(this))
    { }

    // The result is 0 each time, and neither supportGroup nor supportPkHash changes.
    Q_INVOKABLE qulonglong sendLogsToSupport()
    {
        journal("sendLogsToSupport");
        return 0;
    }

signals:
    void supportGroupChanged();
    void supportPkHashChanged();

private:
    vorlane::Peer *m_supportGroup;
    QString m_supportPkHash;
};

// The avatar store: saves answer saveResult and store nothing.
class FakeForwarding : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList messageIds MEMBER m_messageIds NOTIFY messageIdsChanged)
    Q_PROPERTY(QString chatHash MEMBER m_chatHash NOTIFY chatHashChanged)
    Q_PROPERTY(int messagesCount MEMBER m_messagesCount NOTIFY messagesCountChanged)
    Q_PROPERTY(QList<dwel::persistor::PersistableObjectPtr> messageObjects MEMBER m_messageObjects
                   NOTIFY messageObjectsChanged)
    Q_PROPERTY(QList<vorlane::PeerData> receivers MEMBER m_receivers NOTIFY receiversChanged)
    // What senderInfoString() and messageText() answer.
    Q_PROPERTY(QString senderInfo MEMBER m_senderInfo NOTIFY senderInfoChanged)
    Q_PROPERTY(QString previewText MEMBER m_previewText NOTIFY previewTextChanged)

public:
    FakeForwarding(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("forwarding"), journal, parent)
    { }

    // Does not fill messageIds or messagesCount, and selectReceivers being true does not lead to
    // needReceiversSelection. A test sets those properties and emits that signal itself.
    Q_INVOKABLE void selectMessages(const QStringList &messageIds, bool selectReceivers = true)
    {
        journal("selectMessages", {messageIds, selectReceivers});
    }
    // Records the document's choice by peer id, leaving out the types. The receivers property
    // stays as the test set it; setReceiverIds() is the way to change it.
    Q_INVOKABLE void selectReceivers(const QList<vorlane::PeerData> &receivers)
    {
        QVariantList ids;
        for (const auto &receiver : receivers)
            ids.append(receiver.peerId);
        journal("selectReceivers", {ids});
    }
    Q_INVOKABLE QString senderInfoString() const { return m_senderInfo; }
    Q_INVOKABLE QString messageText() const { return m_previewText; }
    // The selection survives this call: messageIds, receivers and the texts keep their values
    // until a test clears them.
    Q_INVOKABLE void reset() { journal("reset"); }
    // A receiver value for a test.
    Q_INVOKABLE static QVariant peerData(int type, const QString &peerId)
    {
        return QVariant::fromValue(vorlane::PeerData {vorlane::PeerData::PeerType(type), peerId});
    }
    // A test's set-up step and therefore not journalled. It replaces the former receivers and
    // gives all new ones the same type: (["a", "b"], 1) leaves two receivers of type 1, and an
    // empty list leaves none.
    Q_INVOKABLE void setReceiverIds(const QStringList &peerIds, int type)
    {
        m_receivers.clear();
        for (const auto &id : peerIds)
            m_receivers.append(vorlane::PeerData {vorlane::PeerData::PeerType(type), id});
        // The member was changed directly, so the signal is needed here. Emitting it once after
        // the loop means that no binding sees a list that is half filled.
        emit receiversChanged();
    }

signals:
    void messageIdsChanged();
    void chatHashChanged();
    void messagesCountChanged();
    void messageObjectsChanged();
    void receiversChanged();
    void senderInfoChanged();
    void previewTextChanged();
    void needReceiversSelection();

private:
    QStringList m_messageIds;
    QString m_chatHash;
    int m_messagesCount = 0;
    QList<dwel::persistor::PersistableObjectPtr> m_messageObjects;
    QList<vorlane::PeerData> m_receivers;
    QString m_senderInfo;
    QString m_previewText;
};

// The desktop notification back-end; permissionStatus as notifications::PermissionStatus
// (Undefined 0, Denied 1, Granted 2).
class FakeNotifications : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(int permissionStatus MEMBER m_permissionStatus NOTIFY permissionStatusChanged)

public:
    FakeNotifications(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("notifications"), journal, parent)
    { }

    // Journals the id only; the fake keeps no list of notifications, so an unknown id is recorded
    // like any other.
    Q_INVOKABLE void removeById(const QString &id) { journal("removeById", {id}); }

signals:
    void permissionStatusChanged();
    // The desktop notifications' actions, as the notification manager has them.
    void openChatByMessageId(QString messageId);
    // Takes the chat's hash, while openChatByMessageId takes a message id. Both are strings, so a
    // test must pick the signal that fits its value.
    void openChatByHash(QString chatHash);
    void openProfile(QString pkHash);

private:
    // Starts as granted, so a test of the permission prompt has to lower it to 0 or 1 first.
    int m_permissionStatus = 2;
};

// There is no call to journal here: a write to enabled leaves no entry, so a test checks the
// property or listens to enabledChanged.
class FakeSleepManager : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled MEMBER m_enabled NOTIFY enabledChanged)

public:
    FakeSleepManager(Journal *journal, QObject *parent = nullptr)
        : FakeObject(QStringLiteral("sleepManager"), journal, parent)
    { }

signals:
    void enabledChanged();

private:
    bool m_enabled = false;
};

// The CallPage singleton: the call window's host.
class FakeCallPage : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl pageUrl MEMBER m_pageUrl CONSTANT)

public:
    FakeCallPage(Journal *journal, QObject *parent = nullptr)
        : FakeObject(QStringLiteral("callPage"), journal, parent)
    { }

    // Journals the question first, so a refused origin is recorded too.
    Q_INVOKABLE bool mayUseMedia(const QUrl &securityOrigin) const
    {
        journal("mayUseMedia", {securityOrigin});
        // Dropping the path leaves the page's origin: qrc:/webrtc.html becomes qrc:, and an origin
        // is accepted only if it equals that. An https origin gives false.
        return securityOrigin == m_pageUrl.adjusted(QUrl::RemovePath);
    }
    // Keeps the page's console output as data in the journal, with level as a plain number, so
    // that a test can look for a particular message.
    Q_INVOKABLE void consoleMessage(int level, const QString &message, int line,
                                    const QString &sourceId) const
    {
        journal("consoleMessage", {level, message, line, sourceId});
    }
    Q_INVOKABLE void log(const QString &line) const { journal("log", {line}); }
    Q_INVOKABLE void prepareWebEngine() const { journal("prepareWebEngine", {}); }

private:
    QUrl m_pageUrl = QUrl(QStringLiteral("qrc:/webrtc.html"));
};
