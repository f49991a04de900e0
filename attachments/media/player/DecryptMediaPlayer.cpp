/*
 * Plays an attachment through a QIODevice obtained from a PlaybackSource, and paints the frames
 * itself where the scene graph draws in software. Setting the id emits attachmentIdChanged, which
 * the constructor ties to reload(); that detaches the old device, opens a new one and attaches it.
 * m_device must outlive its use by the player, so the player is detached before the device is
 * replaced or destroyed.
 */
#include "attachments/media/player/DecryptMediaPlayer.h"

#include "attachments/media/MediaPlayback.h"
#include "attachments/media/player/SoftwareVideoView.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QVideoSink>

Q_LOGGING_CATEGORY(lcDecryptMediaPlayer, "decrypt_mediaplayer", QtDebugMsg)

static_assert(int(MediaPlayback::Stopped) == int(QMediaPlayer::StoppedState)
              && int(MediaPlayback::Playing) == int(QMediaPlayer::PlayingState)
              && int(MediaPlayback::Paused) == int(QMediaPlayer::PausedState));

namespace {

// Whether the item is drawn by the software scene graph (it is in no window yet: whether windows
// are made so).
bool drawnInSoftware(const QQuickItem *item)
{
    if (const QQuickWindow *window = item->window())
        return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

PlaybackSourceFactory &defaultSources()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialized.
    static PlaybackSourceFactory sources;
    return sources;
}

} // namespace

DecryptMediaPlayer::DecryptMediaPlayer(QObject *parent) : QMediaPlayer(parent)
{
    connect(this, &DecryptMediaPlayer::attachmentIdChanged, this, &DecryptMediaPlayer::reload);
    connect(this, &QMediaPlayer::playbackStateChanged, this, [this](PlaybackState state) {
        // Three states are reduced to two: going from paused to stopped leaves m_playing false and
        // emits nothing.
        const bool playing = state == PlayingState;
        if (playing == m_playing)
            return;
        m_playing = playing;
        emit playingChanged(playing);
    });
}

DecryptMediaPlayer::~DecryptMediaPlayer()
{
    // The player lets go of the device before it is deleted.
    setSourceDevice(nullptr);
}

void DecryptMediaPlayer::setDefaultSources(const PlaybackSourceFactory &sources)
{
    defaultSources() = sources;
}

void DecryptMediaPlayer::setPlaybackSource(std::unique_ptr<PlaybackSource> source)
{
    // Takes effect at the next reload(), which then no longer asks the default factory.
    m_source = std::move(source);
}

void DecryptMediaPlayer::setAttachmentId(const QString &attachmentId)
{
    m_attachmentId = attachmentId;
    emit attachmentIdChanged(m_attachmentId);
}

QObject *DecryptMediaPlayer::videoOutput() const
{
    return m_softwareOutput ? m_softwareOutput.data() : QMediaPlayer::videoOutput();
}

void DecryptMediaPlayer::setVideoOutput(QObject *output)
{
    auto *item = qobject_cast<QQuickItem *>(output);
    if (!item || !drawnInSoftware(item)) {
        // Covers a change away from software drawing: the old view goes, and the base class gets
        // the output directly.
        delete m_softwareView;
        m_softwareOutput.clear();
        QMediaPlayer::setVideoOutput(output);
        return;
    }
    // Giving the same item again keeps its view and sink as they are.
    if (item == m_softwareOutput)
        return;
    delete m_softwareView;
    m_softwareOutput = item;
    m_softwareView = new SoftwareVideoView(item);
    if (!m_softwareSink)
        m_softwareSink = new QVideoSink(this);
    // Queued to the view's thread: the sink may be handed frames on the decoder's.
    connect(m_softwareSink, &QVideoSink::videoFrameChanged, m_softwareView,
            &SoftwareVideoView::setFrame);
    qCDebug(lcDecryptMediaPlayer) << "setVideoOutput"
                                  << "Frames painted in software for" << item->objectName();
    QMediaPlayer::setVideoOutput(m_softwareSink);
    // Each such item is served by the same sink, so the base class cannot see a change from one
    // item to another; it is announced here.
    emit videoOutputChanged();
}

void DecryptMediaPlayer::reload()
{
    qCDebug(lcDecryptMediaPlayer) << "reload" << m_attachmentId;
    // None first, so that the player loads again even when the same attachment comes back.
    setSourceDevice(nullptr);
    if (!m_source && defaultSources())
        m_source = defaultSources()();
    QString nameHint = QStringLiteral("attachment");
    // The assignment destroys the previous device, which the player was made to let go of above.
    m_device = m_source ? m_source->open(m_attachmentId, &nameHint) : nullptr;
    if (!m_device) {
        auto empty = std::make_unique<QBuffer>();
        empty->open(QIODevice::ReadOnly);
        m_device = std::move(empty);
    }
    // The data comes from the device; the URL serves as a hint to the format.
    setSourceDevice(m_device.get(), QUrl(nameHint));
}
