#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The decisions of the conversation's message actions, for the documents (the QML singleton
// MessageActionRules): which menu entries a message offers, what a copy of several messages
// holds, whether a removal may reach everybody, what a selection may do, the name links of the
// system notices, whether a call record connected and how many search results fit. Pure
// functions of their arguments; one process-wide instance, never destroyed. GUI thread.
class MessageActionRules : public QObject
{
    Q_OBJECT

public:
    static MessageActionRules *instance();

    // Edit: an own text message that is no forwarded copy, once it has been sent (before that it
    // has no remote id for the edit to name), while at most one message holds selected text.
    Q_INVOKABLE static bool canEdit(const QString &messageType, bool incoming,
                                    const QString &forwardMessageId, const QString &status,
                                    bool multipleSelected);
    // The texts of a map from local message id to text, oldest (smallest id) first, a blank
    // line between two.
    Q_INVOKABLE static QString joinedTexts(const QVariantMap &textsById);
    // The same for records with the fields messageId and text.
    Q_INVOKABLE static QString joinedRecordTexts(const QVariantList &records);
    // Whether a removal may go to everybody. ownFlags holds, per message, whether the user wrote
    // it; in a group each needs the matching permission; never in the favourites chat.
    Q_INVOKABLE static bool canDeleteForAll(const QVariantList &ownFlags, bool inGroup,
                                            bool canDeleteSelf, bool canDeleteOthers,
                                            bool isFavorites);
    // A selection of records (field messageType) can be copied when all are texts, and
    // forwarded when none is a call record.
    Q_INVOKABLE static bool selectionCanCopy(const QVariantList &records);
    Q_INVOKABLE static bool selectionCanForward(const QVariantList &records);
    // A bold name link without underline in the given colour (#rrggbb). Both the target and the
    // name are escaped, so neither adds markup, a link or a placeholder of its own.
    Q_INVOKABLE static QString nameLink(const QString &color, const QString &href,
                                        const QString &name);
    // A call connected only when its voice started: an empty or "0" start is a call that never
    // connected.
    Q_INVOKABLE static bool callConnected(const QString &voiceStartedAt);
    // The result rows the search list shows at most: the rows of rowHeight that availableHeight
    // holds, a partly fitting one included, never more than seven.
    Q_INVOKABLE static int availableResultCount(double availableHeight, double rowHeight);
};
