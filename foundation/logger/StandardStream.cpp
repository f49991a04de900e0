#include "foundation/logger/StandardStream.h"

namespace dwel::logger::StandardStream {

void writeLine(std::FILE *stream, const QString &text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fflush(stream);
}

} // namespace dwel::logger::StandardStream
