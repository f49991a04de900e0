/*
 * Builds chat messages from a random generator seeded by the caller. A loop draws the features of
 * one message after another, with text picked from two small vocabularies and people represented
 * by hashes of small numbers. The draws share one sequence, so adding, removing or moving one
 * changes the values that follow it. Ids rise strictly within a call but start from the same value
 * in each, so a caller that joins several calls has to shift them.
 */
#include "SampleMessages.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// The same number gives the same 44-character Base64 text. 0 is the own user, 1 to 50 are the
// peers, and 60 and 61 serve as sources of forwards outside the peers.
QString pkHash(int person)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(person), QCryptographicHash::Sha256)
            .toBase64());
}

// Draws with repetition, so count may exceed the vocabulary. A count of 0 gives an empty string.
QString words(QRandomGenerator &random, const QStringList &vocabulary, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(vocabulary.at(random.bounded(int(vocabulary.size()))));
    return picked.join(u' ');
}

} // namespace

QList<Proto::Message> sampleMessages(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const QStringList latin = QStringLiteral("the meeting is moved to friday please send me the "
                                             "report ok thanks see you tomorrow at noon sure")
                                  .split(u' ');
    const QStringList cyrillic
        = QStringLiteral("привет как дела встреча завтра в десять отправь отчёт спасибо хорошо")
              .split(u' ');
    const QStringList statuses {QStringLiteral("persisted"), QStringLiteral("sent"),
                                QStringLiteral("delivered"), QStringLiteral("read")};
    const QString me = pkHash(0);
    const qint64 start = 1718000000000;

    QList<Proto::Message> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        Proto::Message message;
        // The random part stays below the step of 1000, so ids are unique and in order: message 2
        // gets an offset of 2000 to 2999.
        const qint64 id = start + i * 1000 + random.bounded(1000);
        const bool incoming = random.bounded(2) == 1;
        const QString peer = pkHash(1 + random.bounded(50));
        message.setMessageId(id);
        message.setRemoteMessageId(incoming ? id - random.bounded(5000) : id);
        if (random.bounded(5) == 0)
            message.setReplyMessageId(id - 60000);
        message.setSenderPkHash(incoming ? peer : me);
        // One message in four goes to a group and has no receiver. The others name a receiver and
        // no group. The number is padded to the 12 digits of a UUID's last part, 42 becoming
        // 000000000042.
        if (random.bounded(4) == 0)
            message.setGroupUuid(QStringLiteral("{6f1c2d3e-4a5b-4c6d-8e9f-%1}")
                                     .arg(random.bounded(1000000), 12, 10, QLatin1Char('0')));
        else
            message.setReceiverPkHash(incoming ? me : peer);
        message.setTime(id);
        message.setEditTime(random.bounded(10) == 0 ? id + 30000 : -1);
        message.setStatus(statuses.at(random.bounded(4)));
        QString text
            = words(random, random.bounded(6) == 0 ? cyrillic : latin,
                    random.bounded(10) == 0 ? 40 + random.bounded(40) : 1 + random.bounded(15));
        if (random.bounded(20) == 0)
            text += QStringLiteral(" 👍😀");
        // The link goes into the text as well as into its own field, so a search can meet it in
        // either.
        if (random.bounded(12) == 0) {
            const QString link = QStringLiteral("https://example.org/page/%1").arg(i);
            text += u' ' + link;
            message.setLinks(link);
        }
        message.setText(text);
        message.setIncoming(incoming);
        message.setExpiration(random.bounded(8) == 0 ? id + 86400000 : -1);
        if (random.bounded(6) == 0) {
            message.setMessageType(QStringLiteral("image"));
            message.setAttachmentId(id + 1);
            message.setAttachmentFileName(QStringLiteral("IMG_%1.jpg").arg(random.bounded(9999)));
        } else {
            message.setMessageType(QStringLiteral("text"));
        }
        message.setSilent(random.bounded(30) == 0);
        // The original's id lies before that of the forwarded message, which lies before this one.
        if (random.bounded(10) == 0) {
            message.setForwardMessageId(id - 3600000);
            message.setForwardFingerprint(pkHash(60));
            message.setForwardOriginalFingerprint(pkHash(61));
            message.setForwardOriginalChatUuid(pkHash(61));
            message.setForwardOriginalDate(id - 7200000);
            message.setForwardOriginalMessageId(id - 7200000);
        }
        messages.append(message);
    }
    return messages;
}
