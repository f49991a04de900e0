/*
 * Rewrites a video file in three steps that must follow each other: setUp() opens both files and
 * writes the header, transcode() moves the packets, finish() writes the trailer and closes. A
 * video packet passes through decode(), encodePicture() and encode() to write(); a copied one goes
 * from handlePacket() straight to write(). m_streams decides which input streams take part, while
 * m_lastPts and m_durations carry picture times from the decoder's side to the encoder's. A false
 * result from a step ends the run, so troubles that cost just a packet, a picture or a copied
 * stream are noted and answered with true.
 */
#include "attachments/media/VideoReencoder.h"

#include "attachments/media/FfmpegLibrary.h"

#include "attachments/media/FfmpegSupport.h"
#include "attachments/media/MediaInput.h"
#include "attachments/media/MediaLogging.h"
#include "attachments/media/VideoGeometry.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include <QFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace vorlane::media {

namespace {

// Shared by the encoder, the frame it is fed and the scaler's target; the three have to agree.
constexpr AVPixelFormat encodedFormat = AV_PIX_FMT_YUV420P;
// The encoder's rate hint; timestamps still come from the source.
constexpr AVRational frameRateHint {30, 1};

bool stopRequested()
{
    // Asks about the thread that is executing run(), so a stop request has to be made on that
    // thread's QThread.
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

// AV_NOPTS_VALUE in m_lastPts stands for "no picture yet". Starting at 0 instead would drop a
// first picture whose time is 0.
VideoReencoder::VideoReencoder(const QString &input, const QString &output, QSize limit)
    : m_inputPath(input), m_outputPath(output), m_limit(limit), m_lastPts(AV_NOPTS_VALUE)
{ }

VideoReencoder::~VideoReencoder()
{
    closeOutput();
}

bool VideoReencoder::run()
{
    if (setUp() && transcode() && finish())
        return true;
    // The file is closed before it is removed, since some platforms refuse to delete an open one.
    // m_outputCreated keeps a run that failed earlier, for example on an input that does not open,
    // from deleting a file that was already at the output path.
    closeOutput();
    if (m_outputCreated)
        QFile::remove(m_outputPath);
    return false;
}

void VideoReencoder::note(const QString &message)
{
    qCDebug(lcVideoProcessor).noquote() << "compressToResolution" << message;
}

// Always returns false, so that a caller can log and leave in one statement.
bool VideoReencoder::fail(const QString &message)
{
    note(message);
    return false;
}

// May be called repeatedly: run() calls it on failure and the destructor calls it again, when
// m_output is already null. After a successful finish() the I/O handle is null as well, and just
// the context is left to free.
void VideoReencoder::closeOutput()
{
    if (!m_output)
        return;
    // Freeing the format context does not close its I/O handle, so that comes first. Formats
    // flagged AVFMT_NOFILE had none opened by openOutput().
    if (m_output->pb && !(m_output->oformat->flags & AVFMT_NOFILE))
        media::ffmpeg().avio_closep(&m_output->pb);
    media::ffmpeg().avformat_free_context(m_output);
    m_output = nullptr;
}

bool VideoReencoder::setUp()
{
    QString reason;
    m_input = MediaInput::openFile(m_inputPath, &reason);
    if (!m_input)
        return fail(u"Could not open input file: "_s + m_inputPath + u" ("_s + reason + u')');
    if (!m_input->findStreamInfo())
        return fail(u"Could not find stream information"_s);
    // Probing is over; reading now takes as long as the video does, until a stop request.
    m_input->setDeadline(QDeadlineTimer::Forever);
    AVFormatContext *input = m_input->context();
    const QByteArray outputName = QFile::encodeName(m_outputPath);
    media::ffmpeg().av_dump_format(input, 0, QFile::encodeName(m_inputPath).constData(), 0);
    if (media::ffmpeg().avformat_alloc_output_context2(&m_output, nullptr, nullptr,
                                                       outputName.constData())
            < 0
        || !m_output)
        return fail(u"Could not create output context"_s);

    // One video stream is re-encoded; a second one (another angle, cover art) has no place.
    const int best
        = media::ffmpeg().av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Output streams are created in the order of the input's, but skipped ones leave no gap. With
    // video, data and audio at 0, 1 and 2, the video becomes output 0 and the audio output 1, so
    // m_streams holds 0 -> 0 and 2 -> 1.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream *stream = input->streams[i];
        switch (stream->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            if (int(i) != best)
                note(u"Skipping stream %1 (another video)"_s.arg(i));
            else if (!setUpVideo(stream))
                return false;
            break;
        case AVMEDIA_TYPE_AUDIO:
        case AVMEDIA_TYPE_SUBTITLE:
            setUpCopy(stream);
            break;
        default:
            break;
        }
    }
    // Also the way out when av_find_best_stream() found nothing: its negative result matches no
    // index, so each video stream was skipped above.
    if (m_videoIndex < 0)
        return fail(u"No video stream found"_s);
    media::ffmpeg().av_dump_format(m_output, 0, outputName.constData(), 1);
    return openOutput();
}

// Opens the decoder first, because the encoder's size is worked out from the decoder's. Unlike in
// setUpCopy(), a failure here ends the run, except for a rotation matrix that cannot be allocated.
bool VideoReencoder::setUpVideo(const AVStream *stream)
{
    const AVCodec *decoder = media::ffmpeg().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return fail(u"Video decoder not found"_s);
    m_decoder.reset(media::ffmpeg().avcodec_alloc_context3(decoder));
    if (!m_decoder
        || media::ffmpeg().avcodec_parameters_to_context(m_decoder.get(), stream->codecpar) < 0)
        return fail(u"Failed to copy codec parameters to decoder context"_s);
    // Tells the decoder the unit of the packet times; it is set before the decoder is opened.
    m_decoder->pkt_timebase = stream->time_base;
    if (media::ffmpeg().avcodec_open2(m_decoder.get(), decoder, nullptr) < 0)
        return fail(u"Could not open video decoder"_s);

    const QSize scaled = calculateAspectRatio(m_decoder->width, m_decoder->height, m_limit.width(),
                                              m_limit.height());
    note(u"Original: %1x%2"_s.arg(m_decoder->width).arg(m_decoder->height));
    note(u"Target: %1x%2"_s.arg(m_limit.width()).arg(m_limit.height()));
    note(u"Scaled: %1x%2"_s.arg(scaled.width()).arg(scaled.height()));

    const AVCodec *encoder = media::ffmpeg().avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder)
        return fail(u"Video encoder not found"_s);
    AVStream *output = media::ffmpeg().avformat_new_stream(m_output, nullptr);
    if (!output)
        return fail(u"Failed to create output stream"_s);
    // The pictures are encoded as they are stored, not turned. The rotation goes along as a
    // display matrix of nine 32-bit values, which the player applies; without it a video filmed
    // upright could play on its side. The sign is flipped because av_display_rotation_set() takes
    // clockwise degrees.
    const double angle = displayRotation(stream);
    if (angle != 0) {
        auto *matrix = reinterpret_cast<int32_t *>(media::ffmpeg().av_stream_new_side_data(
            output, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (matrix)
            media::ffmpeg().av_display_rotation_set(matrix, -angle);
    }

    m_encoder.reset(media::ffmpeg().avcodec_alloc_context3(encoder));
    if (!m_encoder)
        return fail(u"Could not open video encoder"_s);
    m_encoder->width = scaled.width();
    m_encoder->height = scaled.height();
    // Using the source's time base lets a picture's time pass from decoder to encoder unchanged;
    // encode() converts it once, on the way to the muxer.
    m_encoder->time_base = stream->time_base;
    m_encoder->framerate = frameRateHint;
    m_encoder->pix_fmt = encodedFormat;
    // No target bit rate, so that the constant quality set next decides the size. The result of
    // av_opt_set() is not checked: an encoder without a "crf" option goes on with its own rate
    // control.
    m_encoder->bit_rate = 0;
    media::ffmpeg().av_opt_set(m_encoder->priv_data, "crf", "23", 0);
    // Formats such as MP4 keep the H.264 parameter sets in the file header instead of in the
    // packets. The flag has to be set before avcodec_open2(), which produces them; they reach the
    // output stream with the parameters copied after it.
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (media::ffmpeg().avcodec_open2(m_encoder.get(), encoder, nullptr) < 0)
        return fail(u"Could not open video encoder"_s);
    if (media::ffmpeg().avcodec_parameters_from_context(output->codecpar, m_encoder.get()) < 0)
        return fail(u"Failed to copy encoder parameters to output stream"_s);
    // A wish rather than a promise: avformat_write_header() may choose another time base, which is
    // why encode() rescales to the stream's value at that time.
    output->time_base = m_encoder->time_base;
    m_streams[stream->index] = output->index;

    m_videoIndex = stream->index;
    // The fallback for pictures that carry no duration. At 25 pictures a second and a time base of
    // 1/12800, one picture lasts 512 units. With no usable rate it stays 0.
    const AVRational rate = media::ffmpeg().av_guess_frame_rate(
        m_input->context(), const_cast<AVStream *>(stream), nullptr);
    if (rate.num > 0 && rate.den > 0)
        m_frameDuration = media::ffmpeg().av_rescale_q(1, av_inv_q(rate), stream->time_base);
    return true;
}

// Returns nothing because a stream that cannot be copied does not stop the run. The entry in
// m_streams is made last, and handlePacket() drops the packets of a stream without one.
void VideoReencoder::setUpCopy(const AVStream *stream)
{
    const int index = stream->index;
    const AVCodecID codec = stream->codecpar->codec_id;
    if (codec == AV_CODEC_ID_NONE) {
        note(u"Skipping stream %1 with unknown codec"_s.arg(index));
        return;
    }
    // MP4 takes no SRT subtitles nor PCM audio, for example: such a stream is left out
    // rather than failing the header and with it the whole video.
    if (media::ffmpeg().avformat_query_codec(m_output->oformat, codec, FF_COMPLIANCE_NORMAL) != 1) {
        note(u"Skipping stream %1 with codec %2 that the output cannot hold"_s.arg(index).arg(
            QString::fromUtf8(media::ffmpeg().avcodec_get_name(codec))));
        return;
    }
    AVStream *output = media::ffmpeg().avformat_new_stream(m_output, nullptr);
    if (!output) {
        note(u"Failed to create output stream for stream %1"_s.arg(index));
        return;
    }
    if (media::ffmpeg().avcodec_parameters_copy(output->codecpar, stream->codecpar) < 0) {
        note(u"Failed to copy codec parameters for stream %1"_s.arg(index));
        return;
    }
    // The source container's tag may mean nothing (or something else) in the output's.
    output->codecpar->codec_tag = 0;
    // As with the video, the muxer may change this when the header is written; handlePacket()
    // rescales to whatever it settled on.
    output->time_base = stream->time_base;
    m_streams[index] = output->index;
    note(u"Copying stream %1 (type: %2)"_s.arg(index).arg(
        QString::fromUtf8(media::ffmpeg().av_get_media_type_string(stream->codecpar->codec_type))));
}

bool VideoReencoder::openOutput()
{
    if (!(m_output->oformat->flags & AVFMT_NOFILE)) {
        // The explicit protocol keeps a colon in the path from being read as the end of a protocol
        // name.
        const QByteArray url = "file:" + QFile::encodeName(m_outputPath);
        if (media::ffmpeg().avio_open(&m_output->pb, url.constData(), AVIO_FLAG_WRITE) < 0)
            return fail(u"Could not open output file"_s);
        // Set once the file is really open, because run() takes it as leave to delete the file.
        m_outputCreated = true;
    }
    // Comes after all streams are set up: the header describes them, and from here on their time
    // bases are fixed.
    const int header = media::ffmpeg().avformat_write_header(m_output, nullptr);
    if (header < 0)
        return fail(u"Error writing header: "_s + errorText(header));
    m_decoded.reset(media::ffmpeg().av_frame_alloc());
    m_scaled.reset(media::ffmpeg().av_frame_alloc());
    m_packet.reset(media::ffmpeg().av_packet_alloc());
    m_encoded.reset(media::ffmpeg().av_packet_alloc());
    if (!m_decoded || !m_scaled || !m_packet || !m_encoded)
        return fail(u"Could not allocate frames"_s);
    // av_frame_get_buffer() sizes the planes from these three fields, so they are filled in first.
    m_scaled->format = encodedFormat;
    m_scaled->width = m_encoder->width;
    m_scaled->height = m_encoder->height;
    if (media::ffmpeg().av_frame_get_buffer(m_scaled.get(), 0) < 0)
        return fail(u"Could not allocate frame buffer"_s);
    return true;
}

bool VideoReencoder::transcode()
{
    AVFormatContext *input = m_input->context();
    for (;;) {
        const int result = media::ffmpeg().av_read_frame(input, m_packet.get());
        if (result < 0) {
            // An interruption also shows up as a negative result, so it is told apart here before
            // the loop ends in the ordinary way.
            if (m_input->wasInterrupted())
                return fail(u"Interrupted"_s);
            if (result != AVERROR_EOF)
                note(u"Error reading input: "_s + errorText(result));
            break;
        }
        const bool ok = handlePacket(m_packet.get());
        // The packet is reused for the next read, so its data is released on success and failure
        // alike.
        media::ffmpeg().av_packet_unref(m_packet.get());
        if (!ok)
            return false;
    }
    // Pictures the decoder still holds (reordered frames) go out before the encoder's tail.
    return decode(nullptr) && encode(nullptr);
}

bool VideoReencoder::handlePacket(AVPacket *packet)
{
    // Streams without an entry, such as data streams or a second video, are dropped here; that
    // counts as success.
    const auto mapped = m_streams.find(packet->stream_index);
    if (mapped == m_streams.end())
        return true;
    if (packet->stream_index == m_videoIndex)
        return decode(packet);
    // Fetched while stream_index still holds the input's number; it is overwritten below.
    const AVStream *input = m_input->context()->streams[packet->stream_index];
    // Times are converted from the input stream's unit to the output stream's: 20 at 1/1000
    // becomes 960 at 1/48000.
    media::ffmpeg().av_packet_rescale_ts(packet, input->time_base,
                                         m_output->streams[mapped->second]->time_base);
    packet->stream_index = mapped->second;
    // The byte position belonged to the source file and means nothing in the new one.
    packet->pos = -1;
    return write(packet, u"Error writing packet for stream "_s + QString::number(input->index));
}

// False means that encoding or writing has to stop. A decoder error is answered with true, so a
// damaged packet costs its own pictures and not the whole video.
bool VideoReencoder::decode(const AVPacket *packet)
{
    if (media::ffmpeg().avcodec_send_packet(m_decoder.get(), packet) < 0) {
        if (packet)
            note(u"Error sending packet to decoder"_s);
        return true;
    }
    // A packet can release more than one picture; each is taken before the next send.
    for (;;) {
        const int result = media::ffmpeg().avcodec_receive_frame(m_decoder.get(), m_decoded.get());
        // EAGAIN asks for another packet; EOF follows once the decoder has been flushed with a
        // null packet and emptied.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            note(u"Error receiving frame from decoder"_s);
            return true;
        }
        const bool ok = encodePicture(m_decoded.get());
        media::ffmpeg().av_frame_unref(m_decoded.get());
        if (!ok)
            return false;
    }
}

// Gives the picture a rising time, remembers its duration, scales it into m_scaled and sends that
// on. m_scaled is one frame used again for each picture.
bool VideoReencoder::encodePicture(const AVFrame *picture)
{
    int64_t pts = picture->best_effort_timestamp;
    // A picture without a time is put one unit after the previous one: after 3000 it gets 3001,
    // and as the very first it gets 0.
    if (pts == AV_NOPTS_VALUE)
        pts = m_lastPts == AV_NOPTS_VALUE ? 0 : m_lastPts + 1;
    // The encoder and the muxer need rising times; a picture that repeats one is dropped.
    if (m_lastPts != AV_NOPTS_VALUE && pts <= m_lastPts) {
        note(u"Dropping a picture whose time does not advance"_s);
        return true;
    }
    m_lastPts = pts;
    // The encoder keeps no durations; without them MP4 loses the last picture from its
    // timeline, so each packet gets its picture's duration back when it comes out.
    m_durations[pts] = picture->pkt_duration > 0 ? picture->pkt_duration : m_frameDuration;
    // The encoder may still hold the previous picture's buffers.
    if (media::ffmpeg().av_frame_make_writable(m_scaled.get()) < 0)
        return fail(u"Could not allocate frame buffer"_s);
    // Made for the first picture, and again when a picture's size or format differs from the
    // previous one's.
    m_scaler.reset(media::ffmpeg().sws_getCachedContext(
        m_scaler.release(), picture->width, picture->height, AVPixelFormat(picture->format),
        m_scaled->width, m_scaled->height, encodedFormat, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // The old scaler was handed over with release() because sws_getCachedContext() either returns
    // it or frees it; had the pointer kept it as well, it would be freed twice.
    if (!m_scaler)
        return fail(u"Could not initialize scaler"_s);
    media::ffmpeg().sws_scale(m_scaler.get(), picture->data, picture->linesize, 0, picture->height,
                              m_scaled->data, m_scaled->linesize);
    m_scaled->pts = pts;
    // Leaves the choice of key frames and other picture types to the encoder.
    m_scaled->pict_type = AV_PICTURE_TYPE_NONE;
    // Counts pictures handed to the encoder, including one it then refuses.
    ++m_frames;
    return encode(m_scaled.get());
}

bool VideoReencoder::encode(const AVFrame *frame)
{
    // A refused picture is noted and left out. A failed flush goes on to the loop instead, so that
    // packets still waiting are collected.
    if (media::ffmpeg().avcodec_send_frame(m_encoder.get(), frame) < 0 && frame) {
        note(u"Error sending frame to encoder"_s);
        return true;
    }
    const AVStream *output = m_output->streams[m_streams[m_videoIndex]];
    for (;;) {
        // Checked at least once for each picture the encoder accepts, even when no packet comes
        // out, so a stop request does not wait for the end of the file.
        if (stopRequested())
            return fail(u"Interrupted"_s);
        const int result = media::ffmpeg().avcodec_receive_packet(m_encoder.get(), m_encoded.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            note(u"Error receiving packet from encoder"_s);
            return true;
        }
        // Looked up by time because packets may leave the encoder in another order than the
        // pictures went in, for example 0, 3, 1, 2. This has to precede the rescaling below, as
        // the keys are in the encoder's time base. Erasing the entry keeps the map as small as the
        // encoder's backlog.
        const auto duration = m_durations.find(m_encoded->pts);
        if (duration != m_durations.end()) {
            m_encoded->duration = duration->second;
            m_durations.erase(duration);
        }
        // Converts times and duration together: a duration of 512 at 1/12800 becomes 3600 at
        // 1/90000.
        media::ffmpeg().av_packet_rescale_ts(m_encoded.get(), m_encoder->time_base,
                                             output->time_base);
        m_encoded->stream_index = output->index;
        const bool ok = write(m_encoded.get(), u"Error writing video packet"_s);
        media::ffmpeg().av_packet_unref(m_encoded.get());
        if (!ok)
            return false;
    }
}

bool VideoReencoder::write(AVPacket *packet, const QString &failure)
{
    // The muxer may hold packets back to interleave the streams by time, so an error reported here
    // can stem from an earlier packet.
    const int result = media::ffmpeg().av_interleaved_write_frame(m_output, packet);
    if (result >= 0)
        return true;
    note(failure + u": "_s + errorText(result));
    // A packet the muxer refuses is dropped; a file that cannot be written (a full disk)
    // ends the work.
    return !(m_output->pb && m_output->pb->error < 0);
}

// The trailer goes first, since it still needs the open file: it writes out packets held for
// interleaving and, for MP4, normally the index players depend on.
bool VideoReencoder::finish()
{
    const int trailer = media::ffmpeg().av_write_trailer(m_output);
    if (trailer < 0)
        return fail(u"Error writing trailer: "_s + errorText(trailer));
    if (m_output->pb && !(m_output->oformat->flags & AVFMT_NOFILE)) {
        // The result matters because buffered bytes may not reach the disk until now; a failure
        // makes run() remove the file. avio_closep() also nulls the handle, so closeOutput() will
        // not close it again.
        const int closed = media::ffmpeg().avio_closep(&m_output->pb);
        if (closed < 0)
            return fail(u"Could not close output file: "_s + errorText(closed));
    }
    note(u"Processed %1 video frames"_s.arg(m_frames));
    return true;
}

} // namespace vorlane::media
