#pragma once

#include "attachments/media/FfmpegHandles.h"

#include <QSize>
#include <QString>

#include <map>
#include <memory>

namespace vorlane::media {

class MediaInput;

// One run of VideoProcessor::compressToResolution: the best video stream decoded, scaled to
// fit the limit and encoded with H.264, the audio and subtitle streams the output container
// can hold copied packet by packet. Everything FFmpeg allocated is released on every exit;
// a run that fails removes the output file it opened.
class VideoReencoder
{
public:
    VideoReencoder(const QString &input, const QString &output, QSize limit);
    ~VideoReencoder();
    VideoReencoder(const VideoReencoder &) = delete;
    VideoReencoder &operator=(const VideoReencoder &) = delete;

    bool run();

private:
    bool setUp();
    bool setUpVideo(const AVStream *stream);
    void setUpCopy(const AVStream *stream);
    bool openOutput();
    bool transcode();
    bool handlePacket(AVPacket *packet);
    // Sends the packet (none: the end of the input) and encodes every picture it releases.
    bool decode(const AVPacket *packet);
    bool encodePicture(const AVFrame *picture);
    // Sends the frame (none: flush) and writes every packet the encoder releases.
    bool encode(const AVFrame *frame);
    bool write(AVPacket *packet, const QString &failure);
    bool finish();
    void closeOutput();
    void note(const QString &message);
    bool fail(const QString &message);

    const QString m_inputPath;
    const QString m_outputPath;
    const QSize m_limit;
    std::unique_ptr<MediaInput> m_input;
    AVFormatContext *m_output = nullptr;
    bool m_outputCreated = false;
    CodecContextPtr m_decoder;
    CodecContextPtr m_encoder;
    ScalerPtr m_scaler;
    FramePtr m_decoded;
    FramePtr m_scaled;
    PacketPtr m_packet;
    PacketPtr m_encoded;
    std::map<int, int> m_streams; // input stream index -> output stream index
    int m_videoIndex = -1;
    int64_t m_frameDuration = 0; // of one picture at the stream's rate, in its time base
    std::map<int64_t, int64_t> m_durations; // pictures in the encoder: pts -> duration
    int64_t m_lastPts;
    int m_frames = 0;
};

} // namespace vorlane::media
