#pragma once

#include "attachments/media/PlaybackSource.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QString>

#include <memory>

class QVideoSink;
class SoftwareVideoView;

// A media player of stored attachments whose files stay encrypted on disk: setting
// attachmentId (also to the value it has) makes the player start over from the attachment's
// plaintext as its source gives it (StoredPlaybackSource in the program). An id the source
// opens nothing for leaves an empty source: nothing plays.
//
// The interface creates it without arguments: it reads through a source of the factory given to
// setDefaultSources() (the program's), unless setPlaybackSource() gave it one.
//
// In windows of Qt Quick's software scene graph a video output item given as videoOutput gets a
// SoftwareVideoView, which the player's frames go to in its place. GUI thread; log category
// "decrypt_mediaplayer".
class DecryptMediaPlayer : public QMediaPlayer
{
    Q_OBJECT
    Q_PROPERTY(
        QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY attachmentIdChanged)
    // Whether the playback state is PlayingState (QMediaPlayer has no such property before 6.5).
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(QObject *videoOutput READ videoOutput WRITE setVideoOutput NOTIFY videoOutputChanged)

public:
    explicit DecryptMediaPlayer(QObject *parent = nullptr);
    ~DecryptMediaPlayer() override;

    static void setDefaultSources(const PlaybackSourceFactory &sources);
    void setPlaybackSource(std::unique_ptr<PlaybackSource> source);

    QString attachmentId() const { return m_attachmentId; }
    void setAttachmentId(const QString &attachmentId);

    bool isPlaying() const { return m_playing; }

    // The item (or sink) given, also where a SoftwareVideoView shows the frames.
    QObject *videoOutput() const;
    void setVideoOutput(QObject *output);

signals:
    void attachmentIdChanged(const QString &attachmentId);
    void playingChanged(bool playing);

private:
    void reload();

    QString m_attachmentId;
    std::unique_ptr<PlaybackSource> m_source;
    std::unique_ptr<QIODevice> m_device;
    bool m_playing = false;
    QPointer<QObject> m_softwareOutput;
    QPointer<SoftwareVideoView> m_softwareView;
    QVideoSink *m_softwareSink = nullptr;
};
