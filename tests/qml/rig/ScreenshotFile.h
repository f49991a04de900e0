#pragma once

#include <QString>

class QImage;

// Writes a screenshot as PNG at zlib's fastest level: the suites write hundreds of them, and a
// PNG is lossless at any level.
bool writeScreenshot(const QImage &image, const QString &path);
