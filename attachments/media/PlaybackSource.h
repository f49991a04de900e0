#pragma once

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// What a player of stored attachments plays: an attachment's plaintext, read through a device.
// Header only: the media player module (player/) calls it without linking the program's
// libraries. One per player (it may keep a connection to the records); GUI thread.
class PlaybackSource
{
public:
    virtual ~PlaybackSource() = default;

    // A device open for reading the attachment's plaintext, and in nameHint a file name whose
    // suffix tells the player its kind; null when the id names no record or the file does not
    // decrypt.
    virtual std::unique_ptr<QIODevice> open(const QString &attachmentId, QString *nameHint) = 0;
};

// Makes the source of each new player.
using PlaybackSourceFactory = std::function<std::unique_ptr<PlaybackSource>()>;
