/*
 * Answers the composer's questions from the arguments alone and keeps no state between calls, so
 * the caller has to hold what spans several keys. keyAction() classifies a press first; its result
 * goes into breaksSpacePair(), and completesDoubleSpace() judges a counted space by times from
 * nowMs().
 */
#include "models/ComposerRules.h"

#include "format/Format.h"
#include "messenger/parsing/Base64Utils.h"

ComposerRules *ComposerRules::instance()
{
    static ComposerRules *const rules = new ComposerRules;
    return rules;
}

bool ComposerRules::isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString ComposerRules::outgoingText(const QString &text)
{
    return text.trimmed();
}

// The order of the checks decides: blank text with an open edit is refused even if a forward
// waits, while without an edit a waiting forward lets blank text go although textRequired is set.
bool ComposerRules::canSend(const QString &text, bool textRequired, bool permissionAllowed,
                            bool hasEdit, bool hasForward)
{
    if (!permissionAllowed)
        return false;
    if (!isBlank(text))
        return true;
    if (hasEdit)
        return false;
    return !textRequired || hasForward;
}

ComposerRules::KeyAction ComposerRules::keyAction(int key, int modifiers, bool autoRepeat,
                                                  const QString &text, bool clipboardHasFiles)
{
    const auto held = Qt::KeyboardModifiers(modifiers);
    switch (key) {
    case Qt::Key_Return:
        // Control is tested first, so Ctrl+Shift+Return inserts a line break.
        if (held & Qt::ControlModifier)
            return InsertNewline;
        return (held & Qt::ShiftModifier) ? PassOn : Send;
    case Qt::Key_V:
        return (held & Qt::ControlModifier) && clipboardHasFiles ? PasteFiles : PassOn;
    case Qt::Key_Space:
        return !autoRepeat && !isBlank(text) ? CountSpace : PassOn;
    default:
        return PassOn;
    }
}

bool ComposerRules::completesDoubleSpace(double lastPressMs, double nowMs, int intervalMs)
{
    // The interval's end still counts: after a press at 1000 with an interval of 300, 1300
    // completes the pair and 1301 does not. A clock set back makes no pair.
    return lastPressMs > 0 && nowMs >= lastPressMs && nowMs - lastPressMs <= intervalMs;
}

bool ComposerRules::breaksSpacePair(int key, KeyAction action)
{
    // Has to precede the switch, where a space falls to the default: a space that was not counted
    // does end the pair.
    if (action == CountSpace)
        return false;
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return false;
    default:
        return true;
    }
}

double ComposerRules::nowMs()
{
    return double(Format::now().toMSecsSinceEpoch());
}

ComposerRules::QuoteMode ComposerRules::quoteMode(bool edit, bool reply)
{
    if (edit)
        return EditMode;
    return reply ? ReplyMode : ForwardMode;
}

QString ComposerRules::replyId(bool quotedValid, const QString &replyMessageId,
                               const QString &remoteMessageId)
{
    return quotedValid && !replyMessageId.isEmpty() ? remoteMessageId : QStringLiteral("0");
}

bool ComposerRules::isEdit(bool quotedValid, const QString &editMessageId)
{
    return quotedValid && !editMessageId.isEmpty();
}

bool ComposerRules::forwardBelongsTo(int messagesCount, const QString &chatHash,
                                     const QString &peerId)
{
    return messagesCount > 0 && isSameChat(chatHash, peerId);
}

bool ComposerRules::isSameChat(const QString &chatHash, const QString &peerId)
{
    // Two empty ids would compare equal below.
    if (chatHash.isEmpty() || peerId.isEmpty())
        return false;
    return chatHash == peerId || Utils::isSameBase64(chatHash, peerId);
}
