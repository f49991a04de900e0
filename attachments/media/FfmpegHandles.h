/*
 * Ties FFmpeg objects to unique_ptr types whose deleters call the run-time function table. An
 * empty handle calls no deleter, so it may exist before the libraries are loaded.
 */
#pragma once

#include "attachments/media/FfmpegLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>

// Owning handles for FFmpeg objects, so that every exit path releases what exists.
namespace vorlane::media {

struct CodecContextFree
{
    void operator()(AVCodecContext *context) const
    {
        // The function wants the pointer's address to set it to null; that clears only this
        // parameter, as the unique_ptr gives up its own copy itself.
        media::ffmpeg().avcodec_free_context(&context);
    }
};
struct FrameFree
{
    void operator()(AVFrame *frame) const { media::ffmpeg().av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket *packet) const { media::ffmpeg().av_packet_free(&packet); }
};
struct ScalerFree
{
    // Takes the pointer itself, unlike the deleters above.
    void operator()(SwsContext *scaler) const { media::ffmpeg().sws_freeContext(scaler); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;

} // namespace vorlane::media
