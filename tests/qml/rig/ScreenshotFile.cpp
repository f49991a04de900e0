#include "ScreenshotFile.h"

#include <QImage>

namespace {

// QImage maps a PNG's quality q to zlib's level (100 - q) * 9 / 91: 90 gives level 0, 89 level 1.
constexpr int kFastestDeflate = 89;

} // namespace

bool writeScreenshot(const QImage &image, const QString &path)
{
    return !image.isNull() && image.save(path, "PNG", kFastestDeflate);
}
