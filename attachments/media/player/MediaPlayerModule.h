#pragma once

#include "attachments/media/PlaybackSource.h"

#include <QtPlugin>

// What the interface needs of Qt Multimedia before its first player, in a module of its own (the
// plugin libvorlane_media_player.so) that the program loads when it makes that player: linked
// into the program, Qt Multimedia, PulseAudio and the codecs behind them would be bound at
// every start.
class MediaPlayerModule
{
public:
    virtual ~MediaPlayerModule() = default;

    // Registers DecryptMediaPlayer with the QML module uri, version 1.0, its players reading
    // through sources that `sources` makes. Once per process, before a document names the type.
    virtual void registerTypes(const char *uri, const PlaybackSourceFactory &sources) = 0;
};

#define VORLANE_MEDIA_PLAYER_MODULE_IID "dwel.vorlane.MediaPlayerModule/1.0"
Q_DECLARE_INTERFACE(MediaPlayerModule, VORLANE_MEDIA_PLAYER_MODULE_IID)
