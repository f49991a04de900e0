#pragma once

#include <QString>

class QImage;

// Writes a screenshot as PNG at zlib's fastest level: the suites write hundreds of them, and the
// default level takes several times as long for files a third smaller.
bool writeScreenshot(const QImage &image, const QString &path);
