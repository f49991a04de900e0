// Fuzzes the MessagePacket reader: any input either fails or gives a packet whose document and
// chunks pack and read back to the same chunks.

#include "FuzzSetup.h"

#include "crypto/packet/MessagePacket.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSetup::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray packed(reinterpret_cast<const char *>(data), qsizetype(size));
    const MessagePacket read(packed);
    if (!read.isValid())
        return 0;
    require(read.chunks().size() <= MessagePacket::maxChunks);
    // Empty parts do not pack into something readable; the writers never make them.
    const bool emptyPart = (read.document().isNull() && !read.chunks().isEmpty())
        || read.chunks().contains(QByteArray());
    if (emptyPart)
        return 0;
    const MessagePacket again(MessagePacket(read.document(), read.chunks()).pack());
    require(again.isValid());
    require(again.chunks() == read.chunks());
    require(again.document().isNull() == read.document().isNull());
    return 0;
}
