#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vorlane::media {

// Every FFmpeg function the media code calls, with the library that has it.
#define VORLANE_FFMPEG_FUNCTIONS(X) \
    X(avutil, av_dict_free) \
    X(avutil, av_dict_set) \
    X(avutil, av_display_rotation_get) \
    X(avutil, av_display_rotation_set) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_get_buffer) \
    X(avutil, av_frame_make_writable) \
    X(avutil, av_frame_unref) \
    X(avutil, av_free) \
    X(avutil, av_freep) \
    X(avutil, av_get_media_type_string) \
    X(avutil, av_log_format_line2) \
    X(avutil, av_log_get_level) \
    X(avutil, av_log_set_callback) \
    X(avutil, av_malloc) \
    X(avutil, av_opt_set) \
    X(avutil, av_rescale_q) \
    X(avutil, av_strerror) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_rescale_ts) \
    X(avcodec, av_packet_unref) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_find_decoder) \
    X(avcodec, avcodec_find_encoder) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_get_name) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_parameters_copy) \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame) \
    X(avcodec, avcodec_receive_packet) \
    X(avcodec, avcodec_send_frame) \
    X(avcodec, avcodec_send_packet) \
    X(avformat, av_dump_format) \
    X(avformat, av_find_best_stream) \
    X(avformat, av_guess_frame_rate) \
    X(avformat, av_interleaved_write_frame) \
    X(avformat, av_read_frame) \
    X(avformat, av_stream_get_side_data) \
    X(avformat, av_stream_new_side_data) \
    X(avformat, av_write_trailer) \
    X(avformat, avformat_alloc_context) \
    X(avformat, avformat_alloc_output_context2) \
    X(avformat, avformat_close_input) \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_free_context) \
    X(avformat, avformat_new_stream) \
    X(avformat, avformat_open_input) \
    X(avformat, avformat_query_codec) \
    X(avformat, avformat_write_header) \
    X(avformat, avio_alloc_context) \
    X(avformat, avio_closep) \
    X(avformat, avio_context_free) \
    X(avformat, avio_open) \
    X(swscale, sws_freeContext) \
    X(swscale, sws_getCachedContext) \
    X(swscale, sws_getContext) \
    X(swscale, sws_scale)

// FFmpeg's libraries, opened on first use instead of bound at the program's start: they and what
// they link are a third of the program's libraries, and most runs decode no video. The media code
// calls FFmpeg only through ffmpeg(); an entry point asks ffmpegAvailable() first and fails as
// for data it cannot read when the libraries (of the major versions it was built against) do not
// open. Thread-safe; the libraries stay loaded for the process.
struct FfmpegApi
{
#define VORLANE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    VORLANE_FFMPEG_FUNCTIONS(VORLANE_FFMPEG_POINTER)
#undef VORLANE_FFMPEG_POINTER
};

// Opens the libraries on the first call; false, with a log line once, when one of them or one of
// the functions is missing.
bool ffmpegAvailable();
// The functions; only after ffmpegAvailable() returned true.
const FfmpegApi &ffmpeg();

} // namespace vorlane::media
