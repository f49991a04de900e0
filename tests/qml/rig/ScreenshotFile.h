#pragma once

#include <QString>

class QImage;

// Writes a screenshot as PNG, unfiltered at zlib's fastest level: the suites write hundreds of
// them, and a PNG is lossless at any level. False when it could not be written whole.
bool writeScreenshot(const QImage &image, const QString &path);
