/*
 * Turns the keys of a model's enum Roles into role value, name and field. Each key is cut down to
 * its role name and looked up in one fixed table, so the result keeps the enum's order and a new
 * role needs a table entry.
 */
#include "models/MessageSearchRoles.h"

#include <QByteArray>
#include <QMetaEnum>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace MessageSearchRoles {

namespace {

struct Entry
{
    const char *name;
    MessageFields::Field field;
};

// Every role a search result may show.
constexpr Entry kRoles[] = {
    {"messageId", MessageFields::Id},
    {"text", MessageFields::Text},
    {"time", MessageFields::Time},
    {"attachmentId", MessageFields::AttachmentId},
    {"attachmentName", MessageFields::AttachmentName},
    {"contactPkHash", MessageFields::PeerPkHash},
    {"senderPkHash", MessageFields::SenderPkHash},
    {"receiverPkHash", MessageFields::ReceiverPkHash},
    {"forwardFingerprint", MessageFields::ForwardFingerprint},
    {"forwardOriginalFingerprint", MessageFields::ForwardOriginalFingerprint},
    {"groupUuid", MessageFields::GroupUuid},
    {"incoming", MessageFields::Incoming},
    {"messageType", MessageFields::MessageType},
    {"messageStatus", MessageFields::Status},
};

const QByteArray kSuffix = QByteArrayLiteral("Role");

} // namespace

QList<MessageFields::Role> of(const QMetaObject &model)
{
    // A model without an enum Roles gives an invalid QMetaEnum with no keys, and so an empty list.
    const QMetaEnum roles = model.enumerator(model.indexOfEnumerator("Roles"));
    QList<MessageFields::Role> result;
    for (int i = 0; i < roles.keyCount(); ++i) {
        QByteArray name = roles.key(i);
        // The suffix is cut by length alone, so each key must end in "Role" with at least one
        // character before it.
        name.chop(kSuffix.size());
        name[0] = char(std::tolower(uchar(name.at(0))));
        const auto entry = std::find_if(std::begin(kRoles), std::end(kRoles),
                                        [&name](const Entry &e) { return name == e.name; });
        // A role missing from the table stops a debug build here; with asserts off it is left out
        // of the result.
        Q_ASSERT_X(entry != std::end(kRoles), "MessageSearchRoles::of", roles.key(i));
        if (entry != std::end(kRoles))
            result.append({roles.value(i), entry->name, entry->field});
    }
    return result;
}

} // namespace MessageSearchRoles
