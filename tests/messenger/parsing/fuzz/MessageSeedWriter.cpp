// Writes the message fuzzer's seed corpus: packets of a text, a reply with a forward, an image
// with its preview chunk, a document and an edit, each behind the flags byte.
//   parsing_fuzz_seeds <folder>

#include "crypto/packet/MessagePacket.h"
#include "messenger/parsing/MessageRequestJson.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QJsonObject>

#include <cstdio>

namespace {

bool writeSeed(const QDir &folder, int index, char flags, const QByteArray &packet)
{
    return !packet.isEmpty()
        && writeFile(folder.filePath(QStringLiteral("seed-%1").arg(index)),
                     QByteArray(1, flags) + packet);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    namespace Json = vorlane::MessageRequestJson;

    Proto::Message text;
    text.setMessageId(1700000000001);
    text.setTime(1700000000001);
    text.setText(QStringLiteral("see kestrel.com and [x](https://heron.org/a)."));
    Proto::Message forward = text;
    forward.setReplyMessageId(1700000000000);
    forward.setForwardMessageId(5);
    forward.setForwardFingerprint(QStringLiteral("f"));
    forward.setForwardOriginalFingerprint(QStringLiteral("o"));
    Proto::Attachment image;
    image.setAttachmentId(9);
    image.setFileName(QStringLiteral("a.jpg"));
    image.mutImage().setWidth(2);
    image.mutImage().setHeight(1);
    Proto::Attachment document;
    document.setFileName(QStringLiteral("b.location"));
    Proto::Message edit = text;
    edit.setSystemType(6);

    // A 1 x 1 GIF as the preview chunk.
    const QByteArray gif
        = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    bool ok = writeSeed(folder, 0, 0, Json::packMessage(text, nullptr, {}, 0));
    ok = writeSeed(folder, 1, 2, Json::packMessage(forward, nullptr, {}, 1)) && ok;
    ok = writeSeed(folder, 2, 4, Json::packMessage(text, &image, gif, 2)) && ok;
    ok = writeSeed(folder, 3, 0, Json::packMessage(text, &document, {}, 3)) && ok;
    ok = writeSeed(folder, 4, 1, Json::packMessage(edit, nullptr, {}, 4)) && ok;
    return ok ? 0 : 1;
}
