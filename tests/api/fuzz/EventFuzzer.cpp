// Fuzzes the event channel's frame and event id readers. A frame's header values never hold a
// line feed and its body is the end of the text; a frame written back in the channel's framing
// reads as the same frame, whatever its body holds; percent-decoding never grows the body. An id
// that reads prints as text that reads as the same id, and the id order is a strict order.

#include "api/EventFrame.h"
#include "api/EventId.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkFrame(const QString &text)
{
    const vorlane::EventFrame frame = vorlane::EventFrame::parse(text);
    require(!frame.id.contains(QLatin1Char('\n'))
            && !frame.contentType.contains(QLatin1Char('\n')));
    require(text.endsWith(frame.body));
    const QString written
        = QStringLiteral("id: %1\ncontent-type: %2\n\n").arg(frame.id, frame.contentType)
        + frame.body;
    const vorlane::EventFrame again = vorlane::EventFrame::parse(written);
    require(again.id == frame.id && again.contentType == frame.contentType);
    require(again.body == frame.body);

    const QByteArray utf8 = frame.body.toUtf8();
    const QByteArray decoded = frame.decodedBody();
    require(decoded.size() <= utf8.size());
    if (!utf8.contains('%'))
        require(decoded == utf8);
}

void checkId(const QString &text)
{
    for (const bool cutTime : {false, true}) {
        vorlane::EventId id;
        if (!vorlane::EventId::parse(text, cutTime, &id)) {
            require(!text.contains(QLatin1Char(':')));
            continue;
        }
        vorlane::EventId again;
        require(vorlane::EventId::parse(id.toString(), false, &again));
        require(again == id && !(again < id) && !(id < again));
        const vorlane::EventId next {id.time, id.tag + (id.tag < INT32_MAX ? 1 : 0)};
        require(next == id || (id < next && !(next < id)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkFrame(text);
    checkId(text);
    // The id line of a frame is what reaches the id reader.
    checkId(vorlane::EventFrame::parse(text).id);
    return 0;
}
