#pragma once

#include <QString>

namespace vorlane {

// What the chat manager needs of the layers above it: the account's identities and the marking
// of a message as read (with its receipt). Implemented by the messenger.
class ChatEnvironment
{
public:
    virtual ~ChatEnvironment() = default;

    // True for the own key hash and for the main device's when linked, in either alphabet.
    virtual bool isMyPkHash(const QString &pkHash) const = 0;
    // The identity the desktop acts under (the main device's when linked), URL-safe or standard
    // Base64 with padding.
    virtual QString myPkHash(bool urlEncoded) const = 0;
    // The own key pair's hash, URL-safe or standard Base64 with padding.
    virtual QString selfPkHash(bool urlEncoded) const = 0;
    // Raises the message to "read", queues its read receipt and recounts its chat.
    virtual void markMessageRead(qint64 messageId) = 0;
};

} // namespace vorlane
