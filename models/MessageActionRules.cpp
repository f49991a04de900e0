/*
 * Answers questions about message actions from plain values and records passed in by the caller.
 * The functions keep no state between calls. Those taking record lists read each entry as a map,
 * in which a missing field counts as empty text.
 */
#include "models/MessageActionRules.h"

#include "messenger/messages/MessageForwarding.h"

#include <QtMath>

#include <algorithm>
#include <functional>

MessageActionRules *MessageActionRules::instance()
{
    static auto *rules = new MessageActionRules;
    return rules;
}

bool MessageActionRules::canEdit(const QString &messageType, bool incoming,
                                 const QString &forwardMessageId, const QString &status,
                                 bool multipleSelected)
{
    static const QStringList sent {QStringLiteral("sent"), QStringLiteral("delivered"),
                                   QStringLiteral("read")};
    // A forward id of "0" marks a message that is no forward; an empty id does not pass. A status
    // outside the list, such as one before sending, refuses the edit.
    return messageType == QLatin1String("text") && !incoming && !multipleSelected
        && forwardMessageId == QLatin1String("0") && sent.contains(status);
}

QString MessageActionRules::joinedTexts(const QVariantMap &textsById)
{
    QStringList texts;
    // The map itself orders its keys as text, "10" before "9", so the ids are sorted separately.
    for (const QString &id : vorlane::MessageForwarding::sortedIds(textsById.keys()))
        texts.append(textsById.value(id).toString());
    return texts.join(QStringLiteral("\n\n"));
}

QString MessageActionRules::joinedRecordTexts(const QVariantList &records)
{
    // A selection holds each id once.
    QVariantMap textsById;
    for (const QVariant &record : records) {
        const QVariantMap map = record.toMap();
        textsById.insert(map.value(QStringLiteral("messageId")).toString(),
                         map.value(QStringLiteral("text")));
    }
    return joinedTexts(textsById);
}

bool MessageActionRules::canDeleteForAll(const QVariantList &ownFlags, bool inGroup,
                                         bool canDeleteSelf, bool canDeleteOthers, bool isFavorites)
{
    // Tested first, so it holds whatever the other arguments say.
    if (isFavorites)
        return false;
    if (!inGroup)
        return true;
    // With flags true and false, canDeleteSelf true and canDeleteOthers false, the second message
    // fails and the answer is false. An empty list gives true.
    return std::all_of(ownFlags.cbegin(), ownFlags.cend(), [&](const QVariant &own) {
        return own.toBool() ? canDeleteSelf : canDeleteOthers;
    });
}

namespace {

bool anyType(const QVariantList &records, const std::function<bool(const QString &)> &test)
{
    return std::any_of(records.cbegin(), records.cend(), [&](const QVariant &record) {
        return test(record.toMap().value(QStringLiteral("messageType")).toString());
    });
}

} // namespace

bool MessageActionRules::selectionCanCopy(const QVariantList &records)
{
    // A record without messageType counts as not text and blocks copying, while it does not block
    // forwarding. An empty selection passes both tests.
    return !anyType(records, [](const QString &type) { return type != QLatin1String("text"); });
}

bool MessageActionRules::selectionCanForward(const QVariantList &records)
{
    return !anyType(records, [](const QString &type) {
        return type == QLatin1String("call") || type == QLatin1String("conference");
    });
}

QString MessageActionRules::nameLink(const QString &color, const QString &href, const QString &name)
{
    // Escaped values go in by concatenation, not by a template, so a "%1" inside a name is text.
    return QStringLiteral("<a href=\"") + href.toHtmlEscaped()
        + QStringLiteral("\" style=\"text-decoration:none; color:") + color.toHtmlEscaped()
        + QStringLiteral("; font-weight:bold\">") + name.toHtmlEscaped() + QStringLiteral("</a>");
}

bool MessageActionRules::callConnected(const QString &voiceStartedAt)
{
    const QString start = voiceStartedAt.trimmed();
    // The start is trimmed first, so " 0 " also counts as never connected.
    return !start.isEmpty() && start != QLatin1String("0");
}

int MessageActionRules::availableResultCount(double availableHeight, double rowHeight)
{
    // Also keeps the division below from a zero row height.
    if (rowHeight <= 0 || availableHeight <= 0)
        return 0;
    // A height of 100 with rows of 30 gives 3.33, rounded up to 4; a height of 250 gives 9, cut to
    // 7.
    return std::min(7, int(qCeil(availableHeight / rowHeight)));
}
