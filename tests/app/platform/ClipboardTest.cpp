// The interface's clipboard over the system clipboard of the offscreen platform: what reads give
// for each kind of content (and that they write nothing), what a paste hands on (folders left
// out, a picture written to a private file), which files a discard may remove, and the change
// signals.
#include "app/platform/Clipboard.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

enum class Holding {
    TextAndUrls,
    WebLink,
    LocalThenWeb,
    WebThenLocal,
    Image,
    ImageAndUrls,
    Nothing
};

const QUrl kLocal = QUrl::fromLocalFile(u"/tmp/report.pdf"_s);
const QUrl kWeb(u"https://example.org/page"_s);

QImage picture()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    return image;
}

void fill(QClipboard *clipboard, Holding holding)
{
    auto *data = new QMimeData;
    switch (holding) {
    case Holding::TextAndUrls:
        data->setText(u"plain words"_s);
        data->setUrls({kLocal});
        break;
    case Holding::WebLink:
        data->setUrls({kWeb});
        break;
    case Holding::LocalThenWeb:
        data->setUrls({kLocal, kWeb});
        break;
    case Holding::WebThenLocal:
        data->setUrls({kWeb, kLocal});
        break;
    case Holding::Image:
        data->setImageData(picture());
        break;
    case Holding::ImageAndUrls:
        data->setImageData(picture());
        data->setUrls({kLocal});
        break;
    case Holding::Nothing:
        break;
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

QFile::Permissions othersAndGroup(const QString &path)
{
    return QFileInfo(path).permissions()
        & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
           | QFile::WriteOther | QFile::ExeOther);
}

} // namespace

Q_DECLARE_METATYPE(Holding)

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void pastedPicture();
    void pastedFilesLeaveFoldersOut();
    void discardRemovesOnlyPastedFiles();
    void pastedFilesGoWithTheClipboard();
    void unwritablePicture();
    void followsTheSystemClipboard();
    void writes();
};

void ClipboardTest::reads_data()
{
    QTest::addColumn<Holding>("holding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("urlCount");
    QTest::addColumn<bool>("hasImage");

    QTest::newRow("text and urls") << Holding::TextAndUrls << u"plain words"_s << 1 << false;
    QTest::newRow("web link only") << Holding::WebLink << kWeb.toString() << 0 << false;
    QTest::newRow("local file then web link") << Holding::LocalThenWeb << u""_s << 2 << false;
    QTest::newRow("web link then local file")
        << Holding::WebThenLocal << kWeb.toString() << 0 << false;
    QTest::newRow("picture") << Holding::Image << u""_s << 0 << true;
    QTest::newRow("picture and urls") << Holding::ImageAndUrls << u""_s << 1 << false;
    QTest::newRow("nothing") << Holding::Nothing << u""_s << 0 << false;
}

// Reading, however often, writes no file.
void ClipboardTest::reads()
{
    QFETCH(Holding, holding);
    QFETCH(QString, text);
    QFETCH(int, urlCount);
    QFETCH(bool, hasImage);
    QClipboard *system = QGuiApplication::clipboard();
    Clipboard clipboard(system);
    fill(system, holding);
    for (int read = 0; read < 2; ++read) {
        QCOMPARE(clipboard.text(), text);
        QCOMPARE(clipboard.urls().size(), urlCount);
        QCOMPARE(clipboard.hasImage(), hasImage);
    }
    QCOMPARE(clipboard.pastedFolder(), QString());
}

// Each paste writes a JPEG of its own, in a folder and as a file no one else may read; two
// pastes in the same second get two names.
void ClipboardTest::pastedPicture()
{
    QClipboard *system = QGuiApplication::clipboard();
    Clipboard clipboard(system);
    fill(system, Holding::Image);
    const QStringList first = clipboard.pasteFiles();
    const QStringList second = clipboard.pasteFiles();
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QVERIFY(first != second);
    const QString path = QUrl(first.first()).toLocalFile();
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(QUrl(second.first()).toLocalFile()));
    QVERIFY2(QRegularExpression(u"^image_\\d{4}(_\\d\\d){5}(_\\d+)?\\.jpg$"_s)
                 .match(QFileInfo(path).fileName())
                 .hasMatch(),
             qPrintable(path));
    QCOMPARE(QFileInfo(path).absolutePath(), clipboard.pastedFolder());
    QVERIFY(clipboard.pastedFolder().startsWith(QDir::tempPath()));
    QCOMPARE(othersAndGroup(path), QFile::Permissions());
    QCOMPARE(othersAndGroup(clipboard.pastedFolder()), QFile::Permissions());
    // A JPEG stream (start-of-image marker) of the picture's size and colour.
    QVERIFY(readFile(path).startsWith("\xFF\xD8\xFF"));
    const QImage written(path);
    QCOMPARE(written.size(), QSize(8, 6));
    QVERIFY(qAbs(written.pixelColor(3, 3).red() - 200) < 16);
    QVERIFY(qAbs(written.pixelColor(3, 3).green() - 30) < 16);
}

void ClipboardTest::pastedFilesLeaveFoldersOut()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString file = root.filePath(u"a.txt"_s);
    const QString other = root.filePath(u"b.txt"_s);
    QVERIFY(writeFile(file, "a") && writeFile(other, "b"));
    QVERIFY(QDir(root.path()).mkdir(u"folder"_s));
    const QUrl folder = QUrl::fromLocalFile(root.filePath(u"folder"_s));
    Clipboard clipboard(QGuiApplication::clipboard());

    clipboard.setUrls({QUrl::fromLocalFile(file), folder, QUrl::fromLocalFile(other)});
    QCOMPARE(clipboard.pasteFiles(),
             (QStringList {QUrl::fromLocalFile(file).toString(),
                           QUrl::fromLocalFile(other).toString()}));
    clipboard.setUrls({folder});
    QCOMPARE(clipboard.urls().size(), 1); // the menu still sees a folder on the clipboard
    QCOMPARE(clipboard.pasteFiles(), QStringList());
    // Files that do not exist (any more) are handed on: the preview reports them.
    clipboard.setUrls({kLocal});
    QCOMPARE(clipboard.pasteFiles(), QStringList {kLocal.toString()});
    fill(QGuiApplication::clipboard(), Holding::WebLink);
    QCOMPARE(clipboard.pasteFiles(), QStringList());
    fill(QGuiApplication::clipboard(), Holding::Nothing);
    QCOMPARE(clipboard.pasteFiles(), QStringList());
    QCOMPARE(clipboard.pastedFolder(), QString());
}

void ClipboardTest::discardRemovesOnlyPastedFiles()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString foreign = root.filePath(u"image_own.jpg"_s);
    QVERIFY(writeFile(foreign, "keep"));
    QClipboard *system = QGuiApplication::clipboard();
    Clipboard clipboard(system);
    fill(system, Holding::Image);
    const QString byUrl = clipboard.pasteFiles().first();
    const QString byPath = QUrl(clipboard.pasteFiles().first()).toLocalFile();
    const QString kept = QUrl(clipboard.pasteFiles().first()).toLocalFile();

    clipboard.discardPasted({byUrl, QUrl::fromLocalFile(foreign).toString(), foreign});
    QVERIFY(!QFileInfo::exists(QUrl(byUrl).toLocalFile()));
    QVERIFY(QFileInfo::exists(foreign));
    clipboard.discardPasted({byPath});
    QVERIFY(!QFileInfo::exists(byPath));
    QVERIFY(QFileInfo::exists(kept));
    // A file written again under a discarded name is no longer the clipboard's.
    QVERIFY(writeFile(byPath, "someone else's"));
    clipboard.discardPasted({byPath});
    QVERIFY(QFileInfo::exists(byPath));
    QFile::remove(byPath);
}

void ClipboardTest::pastedFilesGoWithTheClipboard()
{
    QClipboard *system = QGuiApplication::clipboard();
    fill(system, Holding::Image);
    QString folder;
    {
        Clipboard clipboard(system);
        QCOMPARE(clipboard.pasteFiles().size(), 1);
        folder = clipboard.pastedFolder();
        QVERIFY(QFileInfo::exists(folder));
    }
    QVERIFY(!QFileInfo::exists(folder));
}

void ClipboardTest::unwritablePicture()
{
    // A folder where nothing can be made, whoever runs the test (a missing one would give way
    // to /tmp).
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    QClipboard *system = QGuiApplication::clipboard();
    Clipboard clipboard(system);
    fill(system, Holding::Image);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^writeImage no temporary folder"_s));
    QCOMPARE(clipboard.pasteFiles(), QStringList());
    qputenv("TMPDIR", tmp);
    QCOMPARE(clipboard.pasteFiles().size(), 1);
}

void ClipboardTest::followsTheSystemClipboard()
{
    QClipboard *system = QGuiApplication::clipboard();
    Clipboard clipboard(system);
    QSignalSpy text(&clipboard, &Clipboard::textChanged);
    QSignalSpy urls(&clipboard, &Clipboard::urlsChanged);
    QSignalSpy image(&clipboard, &Clipboard::hasImageChanged);
    fill(system, Holding::LocalThenWeb);
    QCOMPARE(text.size(), 1);
    QCOMPARE(image.size(), 1);
    QCOMPARE(urls.size(), 1);
    QCOMPARE(urls.first().first().value<QList<QUrl>>(), (QList<QUrl> {kLocal, kWeb}));
    clipboard.setText(u"copied"_s);
    QCOMPARE(text.size(), 2);
}

void ClipboardTest::writes()
{
    Clipboard clipboard(QGuiApplication::clipboard());
    clipboard.setText(u"copied"_s);
    QCOMPARE(clipboard.text(), u"copied"_s);
    const QList<QUrl> files {QUrl::fromLocalFile(u"/tmp/a.txt"_s),
                             QUrl::fromLocalFile(u"/tmp/b.txt"_s)};
    clipboard.setUrls(files);
    QCOMPARE(clipboard.urls(), files);
    clipboard.setUrls({});
    QVERIFY(clipboard.urls().isEmpty());
}

VORLANE_GUI_TEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
