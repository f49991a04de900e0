#include "app/platform/Clipboard.h"
#include "app/platform/DragAndDrop.h"
#include "app/platform/DragFileProvider.h"
#include "app/platform/Permissions.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

enum class Holding { TextAndUrls, WebLink, LocalThenWeb, WebThenLocal, ImageOnly, Nothing };

void fill(QClipboard *clipboard, Holding holding)
{
    auto *data = new QMimeData;
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));
    const QUrl web(QStringLiteral("https://example.org/page"));
    switch (holding) {
    case Holding::TextAndUrls:
        data->setText(QStringLiteral("plain words"));
        data->setUrls({local});
        break;
    case Holding::WebLink:
        data->setUrls({web});
        break;
    case Holding::LocalThenWeb:
        data->setUrls({local, web});
        break;
    case Holding::WebThenLocal:
        data->setUrls({web, local});
        break;
    case Holding::ImageOnly: {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
        break;
    }
    case Holding::Nothing:
        break;
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

class FakeDecryptor : public core::DragFileProvider
{
public:
    bool writeDecryptedFile(const QString &attachmentId, const QString &targetPath) override
    {
        ++calls;
        if (fail)
            return false;
        QFile file(targetPath);
        return file.open(QIODevice::WriteOnly) && file.write(attachmentId.toUtf8()) > 0;
    }
    bool fail = false;
    int calls = 0;
};

} // namespace

Q_DECLARE_METATYPE(Holding)

class PlatformHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void clipboardReads_data();
    void clipboardReads();
    void clipboardImageIsSavedOnEveryRead();
    void clipboardWrites();
    void permissionsAreGrantedAtOnce();
    void dragFileNames_data();
    void dragFileNames();
    void dragCopyIsPrivateAndReused();
    void dragFailedDecryptionLeavesNoFile();

private:
    QTemporaryDir m_folder;
};

void PlatformHelpersTest::clipboardReads_data()
{
    QTest::addColumn<Holding>("holding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("urlCount");

    QTest::newRow("text and urls") << Holding::TextAndUrls << u"plain words"_s << 1;
    QTest::newRow("web link only") << Holding::WebLink << u"https://example.org/page"_s << 0;
    QTest::newRow("local file then web link") << Holding::LocalThenWeb << u""_s << 2;
    QTest::newRow("web link then local file")
        << Holding::WebThenLocal << u"https://example.org/page"_s << 0;
    QTest::newRow("nothing") << Holding::Nothing << u""_s << 0;
}

void PlatformHelpersTest::clipboardReads()
{
    QFETCH(Holding, holding);
    QFETCH(QString, text);
    QFETCH(int, urlCount);
    QClipboard *system = QGuiApplication::clipboard();
    int saves = 0;
    Clipboard clipboard(system, [&saves](const QImage &) {
        ++saves;
        return QString();
    });
    fill(system, holding);
    QCOMPARE(clipboard.text(), text);
    QCOMPARE(clipboard.urls().size(), urlCount);
    QCOMPARE(saves, 0);
}

void PlatformHelpersTest::clipboardImageIsSavedOnEveryRead()
{
    QClipboard *system = QGuiApplication::clipboard();
    int saves = 0;
    bool failing = false;
    const QString path = m_folder.filePath(QStringLiteral("image_test.jpg"));
    Clipboard clipboard(system, [&](const QImage &image) {
        ++saves;
        if (failing || image.isNull())
            return QString();
        return image.save(path, "JPG") ? path : QString();
    });
    fill(system, Holding::ImageOnly);
    QCOMPARE(clipboard.urls(), QList<QUrl> {QUrl::fromLocalFile(path)});
    QCOMPARE(clipboard.urls(), QList<QUrl> {QUrl::fromLocalFile(path)});
    QCOMPARE(saves, 2);
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(clipboard.text(), QString());

    failing = true;
    QVERIFY(clipboard.urls().isEmpty());
}

void PlatformHelpersTest::clipboardWrites()
{
    Clipboard clipboard(QGuiApplication::clipboard(), {});
    clipboard.setText(QStringLiteral("copied"));
    QCOMPARE(clipboard.text(), QStringLiteral("copied"));
    const QList<QUrl> files {QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                             QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))};
    clipboard.setUrls(files);
    QCOMPARE(clipboard.urls(), files);
    clipboard.setUrls({});
    QVERIFY(clipboard.urls().isEmpty());
}

void PlatformHelpersTest::permissionsAreGrantedAtOnce()
{
    Permissions permissions;
    QSignalSpy micGranted(&permissions, &Permissions::microphonePermissionGranted);
    QSignalSpy micDenied(&permissions, &Permissions::microphonePermissionDenied);
    QSignalSpy camGranted(&permissions, &Permissions::cameraPermissionGranted);
    QSignalSpy camDenied(&permissions, &Permissions::cameraPermissionDenied);
    permissions.checkMicrophonePermission();
    QCOMPARE(micGranted.count(), 1); // before the call returned
    QCOMPARE(camGranted.count(), 0);
    permissions.checkCameraPermission();
    QCOMPARE(camGranted.count(), 1);
    QCOMPARE(micDenied.count() + camDenied.count(), 0);
}

void PlatformHelpersTest::dragFileNames_data()
{
    QTest::addColumn<QString>("attachmentId");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("document") << u"1700000000123"_s << u"report final.pdf"_s << true;
    QTest::newRow("non-latin name") << u"42"_s << QString::fromUtf8("отчёт.txt") << true;
    QTest::newRow("parent folder") << u"42"_s << u".."_s << false;
    QTest::newRow("climbing name") << u"42"_s << u"../../.bashrc"_s << false;
    QTest::newRow("nested path") << u"42"_s << u"a/b.txt"_s << false;
    QTest::newRow("backslash") << u"42"_s << u"a\\b.txt"_s << false;
    QTest::newRow("control character") << u"42"_s << u"a\nb.txt"_s << false;
    QTest::newRow("empty name") << u"42"_s << u""_s << true;
    QTest::newRow("current folder") << u"42"_s << u"."_s << false;
    QTest::newRow("id with letters") << u"42x"_s << u"a.txt"_s << false;
    QTest::newRow("id climbing") << u"../1"_s << u"a.txt"_s << false;
}

void PlatformHelpersTest::dragFileNames()
{
    QFETCH(QString, attachmentId);
    QFETCH(QString, fileName);
    QFETCH(bool, accepted);
    FakeDecryptor decryptor;
    core::DragAndDrop dnd;
    dnd.setFileProvider(&decryptor);
    const QString path = dnd.prepareFile(attachmentId, fileName);
    QCOMPARE(!path.isEmpty(), accepted);
    QCOMPARE(decryptor.calls, accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(QFileInfo(path).fileName(), fileName.isEmpty() ? u"untitled"_s : fileName);
        QVERIFY(
            QFileInfo(path).canonicalFilePath().startsWith(QDir(QDir::tempPath()).canonicalPath()));
    }
}

void PlatformHelpersTest::dragCopyIsPrivateAndReused()
{
    FakeDecryptor decryptor;
    QString folder;
    {
        core::DragAndDrop dnd;
        dnd.setFileProvider(&decryptor);
        const QString first = dnd.prepareFile(QStringLiteral("7"), QStringLiteral("a.txt"));
        const QString second = dnd.prepareFile(QStringLiteral("7"), QStringLiteral("a.txt"));
        const QString other = dnd.prepareFile(QStringLiteral("8"), QStringLiteral("a.txt"));
        QCOMPARE(first, second);
        QVERIFY(first != other);
        QCOMPARE(decryptor.calls, 2);
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("8"));
        folder = QFileInfo(QFileInfo(first).absolutePath()).absolutePath();
        QCOMPARE(QFileInfo(folder).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }
    QVERIFY(!QFileInfo::exists(folder));
}

void PlatformHelpersTest::dragFailedDecryptionLeavesNoFile()
{
    FakeDecryptor decryptor;
    decryptor.fail = true;
    core::DragAndDrop dnd;
    QVERIFY(dnd.prepareFile(QStringLiteral("9"), QStringLiteral("a.txt")).isEmpty()); // no provider
    dnd.setFileProvider(&decryptor);
    QVERIFY(dnd.prepareFile(QStringLiteral("9"), QStringLiteral("a.txt")).isEmpty());
    decryptor.fail = false;
    const QString path = dnd.prepareFile(QStringLiteral("9"), QStringLiteral("a.txt"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(decryptor.calls, 2);
}

VORLANE_GUI_TEST_MAIN(PlatformHelpersTest)
#include "PlatformHelpersTest.moc"
