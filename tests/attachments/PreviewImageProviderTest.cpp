// The "preview" image provider over a real account database: the picture stored in the
// record, its reported size, the stretching to a requested size, the requests of an image item
// before its layout, and the records and ids that give no picture.
#include "attachments/PreviewImageProvider.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

// Selects which part of the attachment record previewRecord fills. Only Image and Video carry
// preview bytes; a Document record has no place for them.
enum class PreviewKind { Image, Video, Document };

// A picture of the size in two colours, so that stretching shows, stored as bytes of format.
QByteArray picture(QSize size, const char *format)
{
    // RGB32 has no alpha channel, so every pixel is opaque and the colour checks need not consider
    // transparency.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // Only the left half is overwritten: for a width of 96, columns 0 to 47 become yellow and 48
    // to 95 stay dark blue. A stretch moves that border in proportion.
    for (int x = 0; x < size.width() / 2; ++x)
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, qRgb(250, 250, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Builds one record whose attachment id and message id are both the given id, which is also the id
// the tests put in the image request. The preview argument is ignored for a Document.
dwel::persistor::PersistableObjectPtr previewRecord(qint64 id, PreviewKind kind,
                                                    const QByteArray &preview)
{
    Proto::Attachment attachment;
    attachment.setAttachmentId(id);
    attachment.setMessageId(id);
    if (kind == PreviewKind::Image) {
        Proto::AttachmentImage image;
        // The full size is deliberately unlike the stored preview: the tests expect 96 by 72 from
        // this record, so a picture sized after these fields would fail them.
        image.setWidth(1920);
        image.setHeight(1440);
        image.setPreview(preview);
        attachment.setImage(image);
    } else if (kind == PreviewKind::Video) {
        Proto::AttachmentVideo video;
        video.setWidth(1280);
        video.setHeight(720);
        video.setPreview(preview);
        attachment.setVideo(video);
    } else {
        attachment.setDocument(Proto::AttachmentDocument());
    }
    return QProtobufPersistObject::create(attachment);
}

// An image in a frame whose layout gives it its size, as the picture and video items have.
constexpr char kFramedImage[] = "import QtQuick\n"
                                "import QtQuick.Layouts\n"
                                "import QtQuick.Window\n"
                                "Window {\n"
                                "    property bool loadAsynchronously\n"
                                "    readonly property alias image: image\n"
                                "    width: 200\n"
                                "    height: 200\n"
                                "    visible: true\n"
                                "    ColumnLayout {\n"
                                "        Rectangle {\n"
                                "            id: frame\n"
                                "            Layout.preferredWidth: 120\n"
                                "            Layout.preferredHeight: 90\n"
                                "            Image {\n"
                                "                id: image\n"
                                "                anchors.fill: parent\n"
                                "                asynchronous: loadAsynchronously\n"
                                "                sourceSize.width: Math.round(frame.width)\n"
                                "                sourceSize.height: Math.round(frame.height)\n"
                                "                source: \"image://preview/1\"\n"
                                "            }\n"
                                "        }\n"
                                "    }\n"
                                "}\n";

} // namespace

// Qt Test runs the private slots: initTestCase once before the others, cleanupTestCase once after
// them, and a function with a matching _data slot once for each row. The records written at the
// start are shared, so tests must leave them unchanged.
class PreviewImageProviderTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the database, so it is destroyed after it; the directory is removed only
    // when its QTemporaryDir is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseManager> m_database;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_database = std::make_unique<DatabaseManager>(m_dir.filePath(u"vorlane.sqlite"_s));
        const auto transaction = m_database->beginWritableTransaction();
        QVERIFY(m_database->wattachments()->persist(
            {previewRecord(1, PreviewKind::Image, picture(QSize(96, 72), "JPG")),
             previewRecord(2, PreviewKind::Video, picture(QSize(64, 36), "PNG")),
             previewRecord(3, PreviewKind::Document, {}),
             previewRecord(4, PreviewKind::Image, "no picture here"),
             previewRecord(5, PreviewKind::Video, {})}));
        // Providers receive only the database path, so the transaction has to be finished before
        // the first test asks for a record.
        m_database->endWritableTransaction(transaction, true);
    }

    void cleanupTestCase() { m_database.reset(); }

    void requests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected"); // invalid: a null image
        QTest::addColumn<QSize>("reported"); // invalid: left as it was

        // Equal in value to a default QSize: both are -1 by -1 and invalid. The two names separate
        // a request without a size from an expected result without a picture.
        const QSize asStored(-1, -1);
        const QSize none;
        const QSize bubble(96, 96);
        QTest::newRow("image as stored") << u"1"_s << asStored << QSize(96, 72) << bubble;
        QTest::newRow("image stretched") << u"1"_s << QSize(200, 100) << QSize(200, 100) << bubble;
        QTest::newRow("one negative side keeps it")
            << u"1"_s << QSize(200, -1) << QSize(96, 72) << bubble;
        // What an item not laid out yet asks for.
        QTest::newRow("zero size keeps it") << u"1"_s << QSize(0, 0) << QSize(96, 72) << bubble;
        // QSize(120, 0) counts as valid, since isValid only rejects negative sides. These zero
        // rows therefore cover a case that the negative ones do not.
        QTest::newRow("zero height keeps it") << u"1"_s << QSize(120, 0) << QSize(96, 72) << bubble;
        QTest::newRow("zero width keeps it") << u"2"_s << QSize(0, 90) << QSize(64, 36) << bubble;
        QTest::newRow("video") << u"2"_s << asStored << QSize(64, 36) << bubble;
        QTest::newRow("document") << u"3"_s << asStored << none << bubble;
        // A record that exists still reports 96 by 96 even when it yields no picture; in the rows
        // with an unknown or unusable id the size is not touched.
        QTest::newRow("bytes that are no picture") << u"4"_s << asStored << none << bubble;
        QTest::newRow("video without preview") << u"5"_s << QSize(50, 50) << none << bubble;
        QTest::newRow("no such record") << u"99"_s << asStored << none << none;
        QTest::newRow("id that is no number") << u"abc"_s << asStored << none << none;
        QTest::newRow("empty id") << QString() << asStored << none << none;
    }

    void requests()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        QFETCH(QSize, reported);
        PreviewImageProvider provider(m_database->databasePath());
        // Starts invalid, so a provider that does not write to it leaves a value equal to the
        // invalid reported size of the last rows.
        QSize size;
        const QImage image = provider.requestImage(id, &size, requested);
        // The size is compared only for a real picture, because a null QImage has size 0 by 0,
        // which would not equal the invalid expected size.
        QCOMPARE(image.isNull(), !expected.isValid());
        if (expected.isValid())
            QCOMPARE(image.size(), expected);
        QCOMPARE(size, reported);
    }

    // The stretch keeps the picture's halves where they were.
    void stretchedPicture()
    {
        PreviewImageProvider provider(m_database->databasePath());
        // Record 2 is stored as PNG, which is lossless, so exact colours can be compared. Its 64
        // by 36 picture becomes 200 by 50, which shows that the aspect ratio is not kept. The null
        // pointer also checks that a caller may decline the reported size.
        const QImage image = provider.requestImage(u"2"_s, nullptr, QSize(200, 50));
        QCOMPARE(image.size(), QSize(200, 50));
        // The colour border moves from column 32 to column 100. Columns 10 and 190 lie far from
        // it, so blending at the border cannot alter them.
        QCOMPARE(QColor(image.pixel(10, 25)), QColor(250, 250, 0));
        QCOMPARE(QColor(image.pixel(190, 25)), QColor(Qt::darkBlue));
    }

    // An image sized by its frame's layout, as the picture and video items are: it asks while
    // the frame is still 0 by 0, and again as each side is laid out. No answer may be a failure,
    // which QML reports as a warning and the item's error state.
    void itemBeforeLayout_data()
    {
        QTest::addColumn<bool>("asynchronous");
        QTest::newRow("read on the GUI thread") << false;
        QTest::newRow("read on the loader thread") << true;
    }

    void itemBeforeLayout()
    {
        QFETCH(bool, asynchronous);
        QQmlEngine engine;
        engine.addImageProvider(u"preview"_s, new PreviewImageProvider(m_database->databasePath()));
        QStringList warnings;
        // Connected before the window is created, so that warnings from the very first request are
        // collected too.
        connect(&engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings.append(error.toString());
        });
        QQmlComponent component(&engine);
        component.setData(kFramedImage, QUrl());
        // Initial properties are set before creation completes, so the image has its loading mode
        // from the start.
        const std::unique_ptr<QObject> window(
            component.createWithInitialProperties({{u"loadAsynchronously"_s, asynchronous}}));
        QVERIFY2(window, qPrintable(component.errorString()));
        auto *image = window->property("image").value<QObject *>();
        QVERIFY(image);
        // Waits in the event loop for the layout to give the frame its preferred 120 by 90. This
        // shows only what is requested; the next check waits for the picture itself, whose stored
        // width is 96, not 120.
        QTRY_COMPARE(image->property("sourceSize").toSize(), QSize(120, 90));
        // The stretched picture of the last request.
        QTRY_COMPARE(image->property("implicitWidth").toReal(), 120.0);
        QCOMPARE(image->property("status").toInt(), 1); // Image.Ready
        // The final status cannot reveal an earlier request that failed and was then replaced, but
        // the collected warnings can.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // The provider outlives the manager whose path it was given. A request must then give a null
    // image and leave the size invalid. A separate file keeps the shared database open for the
    // other tests.
    void databaseGone()
    {
        auto database = std::make_unique<DatabaseManager>(m_dir.filePath(u"other.sqlite"_s));
        PreviewImageProvider provider(database->databasePath());
        database.reset();
        QSize size;
        QVERIFY(provider.requestImage(u"1"_s, &size, QSize(-1, -1)).isNull());
        QVERIFY(!size.isValid());
    }
};

VORLANE_GUI_TEST_MAIN(PreviewImageProviderTest)
#include "PreviewImageProviderTest.moc"
