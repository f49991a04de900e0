#pragma once

#include <QObject>
#include <QString>

// The decisions of the message composer and of a conversation's send, for the documents (the
// QML singleton ComposerRules): when a send is allowed, what a key does in the field, the
// double-space full stop, which mode the quote bar names, the reply id of an outgoing message and
// whether the pending forward belongs to a conversation. Pure functions of their arguments, the
// clock of nowMs() aside; one process-wide instance, never destroyed. GUI thread.
class ComposerRules : public QObject
{
    Q_OBJECT

public:
    // What a key pressed in the composer's field does.
    enum KeyAction {
        PassOn, // the text area handles it as usual
        InsertNewline, // a line break at the cursor, nothing sent
        Send, // consumed; the composer sends when it may
        PasteFiles, // consumed; the clipboard's files are handed on, no text pasted
        CountSpace, // a space that takes part in the double-space rule
    };
    Q_ENUM(KeyAction)

    // The first mode the quote bar's icon and title name.
    enum QuoteMode {
        EditMode,
        ReplyMode,
        ForwardMode,
    };
    Q_ENUM(QuoteMode)

    static ComposerRules *instance();

    // Empty, or white space and line breaks only.
    Q_INVOKABLE static bool isBlank(const QString &text);
    // The text a send hands on: trimmed at both ends, inner white space kept.
    Q_INVOKABLE static QString outgoingText(const QString &text);
    // Whether the composer may send now. An edit always needs text, so it can never empty a
    // message; otherwise a forward waiting for this conversation, or a caption field that needs
    // no text, lets an empty text go.
    Q_INVOKABLE static bool canSend(const QString &text, bool textRequired, bool permissionAllowed,
                                    bool hasEdit, bool hasForward);
    // The action of a key press in the field; Return and the keypad's Enter are different keys,
    // and only Return sends.
    Q_INVOKABLE static ComposerRules::KeyAction
    keyAction(int key, int modifiers, bool autoRepeat, const QString &text, bool clipboardHasFiles);
    // Whether a counted space at nowMs completes a pair with the one at lastPressMs (0: none).
    Q_INVOKABLE static bool completesDoubleSpace(double lastPressMs, double nowMs, int intervalMs);
    // Whether a key pressed after a counted space ends its chance of a pair: every key but a
    // counted space and the modifiers, which type nothing. So only two spaces typed one after
    // the other make a full stop, however quickly the words between two spaces come.
    Q_INVOKABLE static bool breaksSpacePair(int key, ComposerRules::KeyAction action);
    // The interface clock in milliseconds since the epoch (Format::now()).
    Q_INVOKABLE static double nowMs();

    Q_INVOKABLE static ComposerRules::QuoteMode quoteMode(bool edit, bool reply);
    // The remote id a new message answers: the quoted message's while a reply is open and the
    // quoted message exists, else "0".
    Q_INVOKABLE static QString replyId(bool quotedValid, const QString &replyMessageId,
                                       const QString &remoteMessageId);
    // A send is an edit while an edit is open and its message still exists.
    Q_INVOKABLE static bool isEdit(bool quotedValid, const QString &editMessageId);
    // Whether the pending forward goes out with this conversation's next send: messages are
    // chosen and the forward's chat is this peer (key hashes compared in either Base64 alphabet,
    // group uuids as text).
    Q_INVOKABLE static bool forwardBelongsTo(int messagesCount, const QString &chatHash,
                                             const QString &peerId);
    // The forward's chat is this peer; empty ids name no chat.
    Q_INVOKABLE static bool isSameChat(const QString &chatHash, const QString &peerId);

private:
    ComposerRules() = default;
};
