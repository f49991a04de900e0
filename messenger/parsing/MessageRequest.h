#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vorlane {

// The request object of a chat message document as the receiver reads it. Numbers are read from
// JSON numbers and decimal strings alike; absent keys read as 0, empty text, false or an empty
// list, "expirationInterval" as -1, as does one that is null, no number, negative or too large
// to be a time.
struct MessageRequest
{
    struct Forward
    {
        qint64 messageId = 0;
        QString fingerprint;
        QString originalFingerprint;
        QString originalChatUuid;
        qint64 originalMessageId = 0;
        qint64 originalDate = 0; // 0 when absent or unparsable
    };

    qint64 messageId = 0;
    qint64 replyMessageId = 0;
    QString body;
    std::optional<qint64> sendTime; // none when absent or unparsable
    qint64 expirationInterval = -1; // seconds after the send time; -1 never
    int systemType = 0;
    bool silent = false;
    QString missedCallSessionId;
    std::optional<Forward> forward; // only with "forwardEntity"
    std::optional<QVariantList> documents; // only with "documents"

    static MessageRequest read(const QVariantMap &request);
};

// A number of a message document: a JSON number or a decimal string; 0 for anything else.
qint64 readJsonInt64(const QVariant &value);

} // namespace vorlane
