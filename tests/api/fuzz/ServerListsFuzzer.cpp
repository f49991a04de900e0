// Fuzzes the readers of the server's lists: the answer document of the message fetch (items with
// their sender, group and sealed body), of the group and invitation loads (uuids, key hashes,
// permissions, titles) and of the ownership transfer, with the checks the managers apply to what
// they read. Whatever the document holds, nothing crashes, and:
// - every item of a list is read, in order, and nothing else;
// - a key hash is either refused (empty) or in the one stored form, which reads as itself;
// - a body reads back as the bytes the client would send for it;
// - a group uuid taken in is a plain hexadecimal uuid, fit for a file name;
// - a member list that means "removed" is exactly an empty list or ["unknown"].

#include "api/Base64Text.h"
#include "api/requests/GroupRequests.h"
#include "api/requests/InviteRequests.h"
#include "api/requests/MessageRequests.h"
#include "crypto/engine/KeyHash.h"
#include "groups/GroupManager.h"
#include "messenger/parsing/GroupPermissions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace vorlane;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

qsizetype listSize(const Response &response, const char *key)
{
    const QJsonValue list = response.decryptedResult(QLatin1String(key));
    return list.isArray() ? list.toArray().size() : 0;
}

void checkKeyHash(const QByteArray &text)
{
    const QByteArray stored = KeyHash::canonical(text);
    require(stored.isEmpty() || (stored.size() == 44 && KeyHash::canonical(stored) == stored));
}

void checkUuid(const QString &uuid)
{
    static const QRegularExpression plain(QStringLiteral("^\\{?[0-9A-Fa-f-]+\\}?$"));
    if (GroupManager::isWellFormedUuid(uuid))
        require(plain.match(uuid).hasMatch());
}

void checkPermissions(const QStringList &names)
{
    const int flags = GroupPermissions::fromList(names);
    require(flags >= 0 && flags <= 511);
    require(GroupPermissions::meansRemoved(names)
            == (names.isEmpty() || names == QStringList {QStringLiteral("unknown")}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    GetMessageResponse messages;
    messages.fromJson(document);
    require(messages.isError()
            == (!messages.value(QStringLiteral("result")).isObject() || messages.errorCode() != 0));
    (void)messages.lastid();
    const QList<GetMessageResponse::Message> items = messages.messages();
    require(items.size() == listSize(messages, "messages"));
    for (const GetMessageResponse::Message &item : items) {
        checkKeyHash(item.from);
        require(Base64Text::decodeAny(Base64Text::urlSafe(item.message)) == item.message);
        checkUuid(item.groupudid);
    }

    GetInviteResponse invites;
    invites.fromJson(document);
    const QList<GetInviteResponse::Invite> records = invites.invites();
    require(records.size() == listSize(invites, "groups"));
    for (const GetInviteResponse::Invite &record : records) {
        checkUuid(record.uuid);
        checkKeyHash(record.inviter.toUtf8());
        checkPermissions(record.permissions);
    }

    GetGroupResponse group;
    group.fromJson(document);
    checkUuid(group.groupUuid());
    (void)group.publicKey();
    (void)group.groupName();
    (void)group.isSupport();
    for (const QVariant &entry : group.members()) {
        const QVariantMap member = entry.toMap();
        checkKeyHash(member.value(QStringLiteral("peer_hash")).toString().toUtf8());
        checkPermissions(member.value(QStringLiteral("permissions")).toStringList());
    }

    PutInviteResponse transfer;
    transfer.fromJson(document);
    checkUuid(transfer.groupUuid());
    checkKeyHash(transfer.oldOwner().toUtf8());
    checkKeyHash(transfer.newOwner().toUtf8());
    checkPermissions(transfer.oldOwnerPermissions());
    checkPermissions(transfer.newOwnerPermissions());
    return 0;
}
