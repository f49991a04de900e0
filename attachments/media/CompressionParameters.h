#pragma once

#include <QMetaType>
#include <QString>

namespace vorlane {

// Whether images and videos are made smaller before they are sent, down to which longer
// side, and how large one picked file may be. A default value holds the built-in defaults;
// the server's replacement arrives as JSON text (parseCompressionParameters).
struct CompressionParameters
{
    Q_GADGET
    Q_PROPERTY(bool videoCompressionEnabled MEMBER videoCompressionEnabled)
    Q_PROPERTY(int videoSize MEMBER videoSize)
    Q_PROPERTY(bool imageCompressionEnabled MEMBER imageCompressionEnabled)
    Q_PROPERTY(int imageSize MEMBER imageSize)
    Q_PROPERTY(float imageQuality MEMBER imageQuality)
    Q_PROPERTY(int maxFileSizeInMBytes MEMBER maxFileSizeInMBytes)

public:
    bool videoCompressionEnabled = true;
    qint32 videoSize = 1280; // pixels; the re-encode fits a square of this side
    bool imageCompressionEnabled = true;
    qint32 imageSize = 1280; // pixels
    float imageQuality = 0.87f; // carried, not applied to the JPEG written
    qint32 maxFileSizeInMBytes = 2048; // per picked file, in units of 1,048,576 bytes

    friend bool operator==(const CompressionParameters &a, const CompressionParameters &b);
    friend bool operator!=(const CompressionParameters &a, const CompressionParameters &b)
    {
        return !(a == b);
    }
};

// The parameters of the text form {"video": {"isCompressionEnabled", "maxSide"}, "image":
// {"isCompressionEnabled", "maxSide", "quality" (percent)}, "fileSizeLimitMB"}. Every field is
// written from the text: a missing key, or text that is no JSON object, gives false or 0,
// never the default.
CompressionParameters parseCompressionParameters(const QString &json);

// The parameters in force for the account's stored text: the defaults while it is empty, else
// its parse with a file size limit of 0 or below (missing from the text) taken as the default.
// A longer side of 0 or below stays: it limits nothing (see MediaCompressor).
CompressionParameters compressionParametersInForce(const QString &storedText);

} // namespace vorlane

Q_DECLARE_METATYPE(vorlane::CompressionParameters)
