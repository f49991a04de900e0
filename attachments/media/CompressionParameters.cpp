/*
 * Reads compression settings from JSON text, fills in defaults where the text gives no usable
 * value, and compares settings field by field.
 */
#include "attachments/media/CompressionParameters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace vorlane {

bool operator==(const CompressionParameters &a, const CompressionParameters &b)
{
    // The quality is compared as an exact float, which holds for values computed from the same
    // percent.
    return a.videoCompressionEnabled == b.videoCompressionEnabled && a.videoSize == b.videoSize
        && a.imageCompressionEnabled == b.imageCompressionEnabled && a.imageSize == b.imageSize
        && a.imageQuality == b.imageQuality && a.maxFileSizeInMBytes == b.maxFileSizeInMBytes;
}

CompressionParameters parseCompressionParameters(const QString &json)
{
    // No step needs a check of its own: text that does not parse gives an empty object, and a
    // missing key an invalid variant that converts to false, 0 or an empty map.
    const QVariantMap root = QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
    const QVariantMap video = root.value(u"video"_s).toMap();
    const QVariantMap image = root.value(u"image"_s).toMap();
    CompressionParameters parameters;
    parameters.videoCompressionEnabled = video.value(u"isCompressionEnabled"_s).toBool();
    parameters.videoSize = video.value(u"maxSide"_s).toInt();
    parameters.imageCompressionEnabled = image.value(u"isCompressionEnabled"_s).toBool();
    parameters.imageSize = image.value(u"maxSide"_s).toInt();
    // A percent becomes a fraction: 87 gives 0.87, as in the default.
    parameters.imageQuality = float(image.value(u"quality"_s).toInt() / 100.0);
    // The low 32 bits of a larger number, as the field is 32 bits wide.
    parameters.maxFileSizeInMBytes
        = qint32(quint32(quint64(root.value(u"fileSizeLimitMB"_s).toLongLong())));
    return parameters;
}

CompressionParameters compressionParametersInForce(const QString &storedText)
{
    if (storedText.isEmpty())
        return {};
    CompressionParameters parameters = parseCompressionParameters(storedText);
    // Tested after the narrowing to 32 bits: 2147483648 has become negative and ends as 2048,
    // while 4294967297 has become 1 and stays.
    if (parameters.maxFileSizeInMBytes <= 0)
        parameters.maxFileSizeInMBytes = CompressionParameters().maxFileSizeInMBytes;
    return parameters;
}

} // namespace vorlane
