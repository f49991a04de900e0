/*
 * Gives DecryptMediaPlayer its default sources before registering it with QML, since documents can
 * create players once it is registered.
 */
#include "attachments/media/player/MediaPlayerPlugin.h"

#include "attachments/media/player/DecryptMediaPlayer.h"

#include <QtQml/qqml.h>

void MediaPlayerPlugin::registerTypes(const char *uri, const PlaybackSourceFactory &sources)
{
    DecryptMediaPlayer::setDefaultSources(sources);
    qmlRegisterType<DecryptMediaPlayer>(uri, 1, 0, "DecryptMediaPlayer");
}
