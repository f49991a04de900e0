#pragma once

#include <QObject>

// The media player's playback states under QMediaPlayer's numbers, for documents that read a
// player's state without loading Qt Multimedia (the player module checks that they agree).
class MediaPlayback
{
    Q_GADGET

public:
    enum State {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
    };
    Q_ENUM(State)
};
