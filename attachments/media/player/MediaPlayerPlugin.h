/*
 * Exports the module as a Qt plugin; Q_INTERFACES lets a loader qobject_cast the plugin's root
 * object to MediaPlayerModule.
 */
#pragma once

#include "attachments/media/player/MediaPlayerModule.h"

#include <QObject>

// The media player module's one object.
class MediaPlayerPlugin : public QObject, public MediaPlayerModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VORLANE_MEDIA_PLAYER_MODULE_IID)
    Q_INTERFACES(MediaPlayerModule)

public:
    void registerTypes(const char *uri, const PlaybackSourceFactory &sources) override;
};
