// The player of stored attachments: a video whose file stays encrypted loads and plays through
// the decrypting device (its pictures reach a video sink), setting the same id again starts
// over, and what does not decrypt leaves nothing to play; the player module registers the type
// whose players, made by a document, read through the sources given to it.
#include "StoredAttachments.h"

#include "attachments/media/StoredPlaybackSource.h"
#include "attachments/media/player/DecryptMediaPlayer.h"
#include "attachments/media/player/MediaPlayerModule.h"
#include "support/MediaTools.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QFile>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLoadTimeoutMs = 30000;

bool waitForStatus(QMediaPlayer &player, QMediaPlayer::MediaStatus status)
{
    return QTest::qWaitFor([&] { return player.mediaStatus() == status; }, kLoadTimeoutMs);
}

} // namespace

class DecryptMediaPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixtures.isValid());
        QString error;
        // Four seconds, a key frame every 5 frames, so that a seek has places to land.
        QVERIFY2(MediaTools::makeVideo(m_fixtures.filePath(u"clip.mp4"_s), 320, 240, 4.0,
                                       MediaTools::tone(4.0), {u"-g"_s, u"5"_s}, &error),
                 qPrintable(error));
        m_video = readFile(m_fixtures.filePath(u"clip.mp4"_s));
        QVERIFY(!m_video.isEmpty());
    }

    void init()
    {
        m_store = std::make_unique<StoredAttachments>();
        QVERIFY(m_store->isValid());
        m_player = std::make_unique<DecryptMediaPlayer>();
        m_player->setPlaybackSource(std::make_unique<StoredPlaybackSource>(m_store->decryptor()));
        m_sink = std::make_unique<QVideoSink>();
        m_player->setVideoSink(m_sink.get());
    }

    void cleanup()
    {
        m_player.reset();
        m_sink.reset();
        m_store.reset();
    }

    // The video plays from its encrypted file, and each load of the same id starts over. Seeks
    // are checked on the decrypting device itself (byte-exact at any position): Qt 6.4's
    // GStreamer source stalls now and then after a seek whatever device it reads, a plain
    // QBuffer included, so a picture-level seek check here would fail at random.
    void playsFromTheEncryptedFile()
    {
        m_store->add(7, m_video, true);
        // The start times of the pictures shown, in milliseconds.
        QList<qint64> shown;
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame &frame) {
            if (frame.isValid())
                shown.append(frame.startTime() / 1000);
        });
        QSignalSpy changed(m_player.get(), &DecryptMediaPlayer::attachmentIdChanged);
        QSignalSpy playing(m_player.get(), &DecryptMediaPlayer::playingChanged);
        for (int load = 0; load < 2; ++load) {
            m_player->setAttachmentId(u"7"_s);
            QCOMPARE(changed.size(), load + 1);
            QVERIFY(waitForStatus(*m_player, QMediaPlayer::LoadedMedia));
            QCOMPARE(m_player->playbackState(), QMediaPlayer::StoppedState);
            QVERIFY(m_player->position() < 100);
            QVERIFY(qAbs(m_player->duration() - 4000) <= 100);
            QVERIFY(m_player->hasVideo());
            QVERIFY(m_player->hasAudio());

            shown.clear();
            m_player->play();
            QVERIFY(QTest::qWaitFor([&] { return !shown.isEmpty() && shown.last() >= 300; },
                                    kLoadTimeoutMs));
            QVERIFY(shown.first() < 100);
            QCOMPARE(m_sink->videoSize(), QSize(320, 240));
            QVERIFY(m_player->isPlaying());
            QCOMPARE(playing.size(), 2 * load + 1);
            QCOMPARE(playing.last().at(0).toBool(), true);
            m_player->pause();
            QTRY_VERIFY(!m_player->isPlaying());
            QCOMPARE(playing.size(), 2 * load + 2);
            QCOMPARE(playing.last().at(0).toBool(), false);
        }
    }

    void nothingPlaysWhatDoesNotDecrypt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no record") << u"unknown"_s;
        QTest::newRow("id not a number") << u"not a number"_s;
        QTest::newRow("file does not authenticate") << u"tampered"_s;
        QTest::newRow("file missing") << u"missing"_s;
    }

    void nothingPlaysWhatDoesNotDecrypt()
    {
        QFETCH(QString, fault);
        const Proto::Attachment record = m_store->add(8, m_video, true);
        if (fault == u"tampered"_s) {
            QByteArray file = readFile(record.encryptedPath());
            file[file.size() / 2] = char(file[file.size() / 2] ^ 1);
            QVERIFY(writeFile(record.encryptedPath(), file));
        } else if (fault == u"missing"_s) {
            QVERIFY(QFile::remove(record.encryptedPath()));
        }
        m_player->setAttachmentId(fault == u"unknown"_s            ? u"9"_s
                                      : fault == u"not a number"_s ? u"eight"_s
                                                                   : u"8"_s);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_player->mediaStatus() == QMediaPlayer::InvalidMedia
                    || m_player->mediaStatus() == QMediaPlayer::NoMedia;
            },
            kLoadTimeoutMs));
        m_player->play();
        QTest::qWait(300);
        QCOMPARE(m_player->position(), qint64(0));
        QVERIFY(!m_player->hasVideo());
    }

    void moduleRegistersThePlayer()
    {
        m_store->add(9, m_video, true);
        QPluginLoader loader(QStringLiteral(VORLANE_MEDIA_PLAYER_MODULE));
        auto *module = qobject_cast<MediaPlayerModule *>(loader.instance());
        QVERIFY2(module, qPrintable(loader.errorString()));
        const vorlane::AttachmentDecryptor *decryptor = m_store->decryptor();
        module->registerTypes("test.player", [decryptor] {
            return std::make_unique<StoredPlaybackSource>(decryptor);
        });
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import test.player\nDecryptMediaPlayer { attachmentId: \"9\" }", QUrl());
        const std::unique_ptr<QObject> player(component.create());
        QVERIFY2(player, qPrintable(component.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(player->property("mediaStatus").toInt(),
                                  int(QMediaPlayer::LoadedMedia), kLoadTimeoutMs);
        QVERIFY(qAbs(player->property("duration").toLongLong() - 4000) <= 100);
    }

private:
    QTemporaryDir m_fixtures;
    QByteArray m_video;
    std::unique_ptr<StoredAttachments> m_store;
    std::unique_ptr<DecryptMediaPlayer> m_player;
    std::unique_ptr<QVideoSink> m_sink;
};

VORLANE_GUI_TEST_MAIN(DecryptMediaPlayerTest)
#include "DecryptMediaPlayerTest.moc"
