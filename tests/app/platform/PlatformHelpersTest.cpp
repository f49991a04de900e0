/*
 * Tests three desktop helpers: the permission answers, the decrypted copies made for dragging an
 * attachment out, and the opening of system settings. The drag tests put a fake decryptor behind
 * DragAndDrop and count its calls, which tells a reused copy from a new one. They then follow a
 * copy from prepareFile() through startDrag() to its removal. The settings test fills a temporary
 * PATH with small scripts that record how they were started, so no real settings program opens.
 */
#include "app/platform/DragAndDrop.h"
#include "app/platform/DragFileProvider.h"
#include "app/platform/Permissions.h"
#include "app/platform/SystemSettings.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Writes the attachment id as the file's content, so a test can tell whose copy it reads. Failed
// calls are counted as well.
class FakeDecryptor : public core::DragFileProvider
{
public:
    bool writeDecryptedFile(const QString &attachmentId, const QString &targetPath) override
    {
        ++calls;
        if (fail)
            return false;
        QFile file(targetPath);
        // An empty id writes no bytes and so counts as a failure.
        return file.open(QIODevice::WriteOnly) && file.write(attachmentId.toUtf8()) > 0;
    }
    bool fail = false;
    int calls = 0;
};

} // namespace

class PlatformHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void permissionsAnswerAtOnce_data();
    void permissionsAnswerAtOnce();
    void dragFileNames_data();
    void dragFileNames();
    void dragCopyIsPrivateAndReused();
    void dragFailedDecryptionLeavesNoFile();
    void dragCopyGoesWhenTheDragEnds();
    void settingsPanes_data();
    void settingsPanes();
};

void PlatformHelpersTest::permissionsAnswerAtOnce_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("granted, as on every Linux desktop") << true;
    QTest::newRow("refused by the test's hook") << false;
}

void PlatformHelpersTest::permissionsAnswerAtOnce()
{
    QFETCH(bool, granted);
    Permissions permissions;
    // Permission is granted until something sets it otherwise.
    QVERIFY(permissions.granted());
    QSignalSpy changes(&permissions, &Permissions::grantedChanged);
    permissions.setGranted(granted);
    // Setting the same value again must not signal: two calls with false give one change, two with
    // true give none.
    permissions.setGranted(granted);
    QCOMPARE(changes.count(), granted ? 0 : 1);
    QSignalSpy micGranted(&permissions, &Permissions::microphonePermissionGranted);
    QSignalSpy micDenied(&permissions, &Permissions::microphonePermissionDenied);
    QSignalSpy camGranted(&permissions, &Permissions::cameraPermissionGranted);
    QSignalSpy camDenied(&permissions, &Permissions::cameraPermissionDenied);
    permissions.checkMicrophonePermission();
    // Answered before the call returned.
    QCOMPARE(micGranted.count(), granted ? 1 : 0);
    QCOMPARE(micDenied.count(), granted ? 0 : 1);
    // The microphone request must not trigger a camera answer; the last check of this function
    // tests the reverse.
    QCOMPARE(camGranted.count() + camDenied.count(), 0);
    permissions.checkCameraPermission();
    QCOMPARE(camGranted.count(), granted ? 1 : 0);
    QCOMPARE(camDenied.count(), granted ? 0 : 1);
    QCOMPARE(micGranted.count() + micDenied.count(), 1);
}

void PlatformHelpersTest::dragFileNames_data()
{
    QTest::addColumn<QString>("attachmentId");
    QTest::addColumn<QString>("fileName");
    // The copy's name, cleaned as a saved copy's; empty when the drag is refused.
    QTest::addColumn<QString>("copyName");

    QTest::newRow("document") << u"1700000000123"_s << u"report final.pdf"_s
                              << u"report final.pdf"_s;
    QTest::newRow("non-latin name")
        << u"42"_s << QString::fromUtf8("отчёт.txt") << QString::fromUtf8("отчёт.txt");
    // A name made of dots alone leaves nothing usable and becomes "untitled", like an empty one.
    QTest::newRow("parent folder") << u"42"_s << u".."_s << u"untitled"_s;
    // Each slash becomes "_", and so does each leading dot: "..", "/" turn into "___", then ".."
    // stays, "/" gives "_" and ".bashrc" stays. Dots further in are harmless once no separator is
    // left.
    QTest::newRow("climbing name") << u"42"_s << u"../../.bashrc"_s << u"___.._.bashrc"_s;
    QTest::newRow("nested path") << u"42"_s << u"a/b.txt"_s << u"a_b.txt"_s;
    QTest::newRow("backslash") << u"42"_s << u"a\\b.txt"_s << u"a_b.txt"_s;
    QTest::newRow("control character") << u"42"_s << u"a\nb.txt"_s << u"a_b.txt"_s;
    QTest::newRow("hidden name") << u"42"_s << u".profile"_s << u"_profile"_s;
    QTest::newRow("empty name") << u"42"_s << u""_s << u"untitled"_s;
    QTest::newRow("current folder") << u"42"_s << u"."_s << u"untitled"_s;
    // An id must consist of digits; anything else refuses the drag, however good the file name is.
    QTest::newRow("id with letters") << u"42x"_s << u"a.txt"_s << QString();
    QTest::newRow("id climbing") << u"../1"_s << u"a.txt"_s << QString();
}

void PlatformHelpersTest::dragFileNames()
{
    QFETCH(QString, attachmentId);
    QFETCH(QString, fileName);
    QFETCH(QString, copyName);
    const bool accepted = !copyName.isEmpty();
    FakeDecryptor decryptor;
    core::DragAndDrop dnd;
    dnd.setFileProvider(&decryptor);
    const QString path = dnd.prepareFile(attachmentId, fileName);
    QCOMPARE(!path.isEmpty(), accepted);
    // A refused drag must not reach the decryptor at all.
    QCOMPARE(decryptor.calls, accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(QFileInfo(path).fileName(), copyName);
        // Both sides are made canonical, because the temporary folder may itself be reached
        // through a symbolic link.
        QVERIFY(
            QFileInfo(path).canonicalFilePath().startsWith(QDir(QDir::tempPath()).canonicalPath()));
    }
}

void PlatformHelpersTest::dragCopyIsPrivateAndReused()
{
    FakeDecryptor decryptor;
    // Declared outside the block, so that the folder can be looked for after the DragAndDrop
    // object is gone.
    QString folder;
    {
        core::DragAndDrop dnd;
        dnd.setFileProvider(&decryptor);
        const QString first = dnd.prepareFile(QStringLiteral("7"), QStringLiteral("a.txt"));
        const QString second = dnd.prepareFile(QStringLiteral("7"), QStringLiteral("a.txt"));
        const QString other = dnd.prepareFile(QStringLiteral("8"), QStringLiteral("a.txt"));
        QCOMPARE(first, second);
        // Two attachments may have the same file name; their copies must not overwrite each other.
        QVERIFY(first != other);
        // Three requests but two decryptions: the second request got the first one's copy.
        QCOMPARE(decryptor.calls, 2);
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("8"));
        // A copy lies in a subfolder of the drag folder, so the drag folder is two levels above
        // the file.
        folder = QFileInfo(QFileInfo(first).absolutePath()).absolutePath();
        // Masks out the owner's rights; no right may remain for the group or for others, since the
        // copies are decrypted.
        QCOMPARE(QFileInfo(folder).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }
    // The destructor removed the drag folder with all that was in it.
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
    // The same attachment is tried again: an earlier failure must not block it or pass for a
    // finished copy.
    decryptor.fail = false;
    const QString path = dnd.prepareFile(QStringLiteral("9"), QStringLiteral("a.txt"));
    QVERIFY(!path.isEmpty());
    // The failed call and the good one. The request without a provider could not be counted.
    QCOMPARE(decryptor.calls, 2);
}

// The plain copy lives only as long as its drag: once exec returns (at once on the offscreen
// platform) it is gone, and only files of the drag folder are ever removed.
void PlatformHelpersTest::dragCopyGoesWhenTheDragEnds()
{
    FakeDecryptor decryptor;
    core::DragAndDrop dnd;
    dnd.setFileProvider(&decryptor);
    const QString copy = dnd.prepareFile(QStringLiteral("11"), QStringLiteral("a.txt"));
    QVERIFY(QFileInfo::exists(copy));
    // Blocks until the drag is over, so the copy can be checked right after it.
    dnd.startDrag(QStringLiteral("11"), QStringLiteral("a.txt"));
    QCOMPARE(decryptor.calls, 1); // the prepared copy served the drag
    QVERIFY(!QFileInfo::exists(copy));
    // The copy's own subfolder goes along with it.
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));

    // Nothing was prepared for this one, so startDrag() makes the copy itself, which is the second
    // decryption.
    dnd.startDrag(QStringLiteral("12"), QStringLiteral("b.txt"));
    QCOMPARE(decryptor.calls, 2);
    const QString folder = QFileInfo(QFileInfo(copy).absolutePath()).absolutePath();
    // Neither drag may leave anything behind in the shared drag folder.
    QVERIFY(QDir(folder).isEmpty());

    // A file outside the drag folder, which removeFile() must leave alone.
    QTemporaryDir elsewhere;
    const QString foreign = elsewhere.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(foreign, "keep"));
    dnd.removeFile(foreign);
    // This path begins with the drag folder but climbs out of it: with folders /tmp/d and /tmp/e,
    // /tmp/d/../e/a.txt is the foreign file. Comparing the beginning of the text would not be
    // enough.
    dnd.removeFile(folder + QStringLiteral("/../") + QFileInfo(elsewhere.path()).fileName()
                   + QStringLiteral("/a.txt"));
    QVERIFY(QFileInfo::exists(foreign));
}

void PlatformHelpersTest::settingsPanes_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("installed"); // programs placed on PATH
    QTest::addColumn<QString>("started"); // "program arguments", empty: nothing starts

    const QString gnome = u"gnome-control-center"_s;
    const QString kde = u"systemsettings"_s;
    // Both programs are there, so this row also fixes the order: the GNOME one is tried first.
    QTest::newRow("notifications on GNOME") << u"notifications"_s << QStringList {gnome, kde}
                                            << u"gnome-control-center notifications"_s;
    // The first choice is missing, so the next one starts, with its own name for the pane.
    QTest::newRow("notifications on KDE")
        << u"notifications"_s << QStringList {kde} << u"systemsettings kcm_notifications"_s;
    QTest::newRow("microphone on GNOME")
        << u"security_microphone"_s << QStringList {gnome} << u"gnome-control-center microphone"_s;
    QTest::newRow("microphone with pavucontrol only")
        << u"security_microphone"_s << QStringList {u"pavucontrol"_s} << u"pavucontrol --tab=4"_s;
    QTest::newRow("camera on GNOME")
        << u"security_camera"_s << QStringList {gnome} << u"gnome-control-center camera"_s;
    // The KDE program is installed but is no candidate for the camera, so nothing starts.
    QTest::newRow("camera without a pane")
        << u"security_camera"_s << QStringList {kde} << QString();
    QTest::newRow("nothing installed") << u"notifications"_s << QStringList() << QString();
    // Both programs are installed, so it is the section alone that prevents a start.
    QTest::newRow("unknown section") << u"general"_s << QStringList {gnome, kde} << QString();
    QTest::newRow("no section") << QString() << QStringList {gnome, kde} << QString();
}

// The first installed command of the section starts, with its own arguments, found on PATH.
void PlatformHelpersTest::settingsPanes()
{
    QFETCH(QString, section);
    QFETCH(QStringList, installed);
    QFETCH(QString, started);

    QTemporaryDir bin;
    const QString record = bin.filePath(u"started.txt"_s);
    for (const QString &program : installed) {
        const QString path = bin.filePath(program);
        QVERIFY(writeFile(path, "#!/bin/sh\necho \"${0##*/} $*\" >> '" + record.toUtf8() + "'\n"));
        // Without the execute right the search on PATH would pass the script over.
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH is replaced, not extended, so programs installed on the machine cannot be found. The
    // scripts still run, as they name /bin/sh by its full path and echo is built into the shell.
    qputenv("PATH", bin.path().toUtf8());
    const bool opened = core::openSystemSettings(section);
    // Restored before the first check, because a failing check leaves the function at once.
    qputenv("PATH", path);

    QCOMPARE(opened, !started.isEmpty());
    if (started.isEmpty()) {
        // Gives a program started by mistake time to write its record.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(record));
        return;
    }
    // The program runs on its own after the call returns, so the record is polled. The scripts
    // append, so an exact match also shows that just one program started, and once.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(record)), started + u'\n', 10000);
}

VORLANE_GUI_TEST_MAIN(PlatformHelpersTest)
#include "PlatformHelpersTest.moc"
