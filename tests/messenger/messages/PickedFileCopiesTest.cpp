// The private copies of picked files: readable by the user alone in a folder of their own,
// apart even when two files share a name, gone when released and at the latest with their owner,
// and the folders a run that ended left behind gone at the next start, while a running one's stay.
#include "messenger/messages/PickedFileCopies.h"

#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using vorlane::PickedFileCopies;

namespace {

constexpr QFile::Permissions kGroupOrOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class PickedFileCopiesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_temp.isValid() && m_picked.isValid());
        m_source = m_picked.filePath(u"report.pdf"_s);
        QVERIFY(writeFile(m_source, "content"));
        // A picked file readable by everybody: its copy must not be.
        QVERIFY(QFile::setPermissions(
            m_source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    void copyIsTheUsersAlone()
    {
        PickedFileCopies copies(m_temp.path());
        const QString copy = copies.copy(m_source);
        QVERIFY(!copy.isEmpty());
        QCOMPARE(QFileInfo(copy).fileName(), u"report.pdf"_s);
        QCOMPARE(readFile(copy), QByteArray("content"));
        QCOMPARE(QFileInfo(copy).permissions() & kGroupOrOthers, QFile::Permissions());
        QVERIFY(copy.startsWith(copies.folder() + u'/'));
        QCOMPARE(QFileInfo(copies.folder()).permissions() & kGroupOrOthers, QFile::Permissions());
        // Not in the shared temporary folder itself, where anyone may have made that name.
        QVERIFY(QFileInfo(copy).absolutePath() != QDir(m_temp.path()).absolutePath());
    }

    void equalNamesStayApart()
    {
        PickedFileCopies copies(m_temp.path());
        const QString first = copies.copy(m_source);
        QVERIFY(writeFile(m_source, "changed"));
        const QString second = copies.copy(m_source);
        QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
        QCOMPARE(readFile(first), QByteArray("content"));
        QCOMPARE(readFile(second), QByteArray("changed"));
    }

    void releaseRemovesOnlyItsCopies()
    {
        PickedFileCopies copies(m_temp.path());
        const QString copy = copies.copy(m_source);
        // The preview names its copy by a URL of the form "file:///" + the absolute path.
        copies.release(u"file:///"_s + copy);
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));
        copies.release(m_source);
        QVERIFY(QFileInfo::exists(m_source));
    }

    void copiesGoWithTheirOwner()
    {
        QString copy;
        QString folder;
        {
            PickedFileCopies copies(m_temp.path());
            copy = copies.copy(m_source);
            folder = copies.folder();
            QVERIFY(QFileInfo::exists(copy));
        }
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void leftoversOfEndedRunsGo()
    {
        // A process number that no process has (above the kernel's largest).
        const QString ended = QDir(m_temp.path()).filePath(u"vorlane-picked-99999999-aBcDeF"_s);
        const QString running
            = QDir(m_temp.path())
                  .filePath(u"vorlane-picked-%1-aBcDeF"_s.arg(QCoreApplication::applicationPid()));
        const QString other = QDir(m_temp.path()).filePath(u"unrelated-99999999"_s);
        for (const QString &folder : {ended, running, other})
            QVERIFY(QDir().mkpath(folder + u"/1"_s) && writeFile(folder + u"/1/a.txt"_s, "x"));
        PickedFileCopies copies(m_temp.path());
        QVERIFY(!QFileInfo::exists(ended));
        QVERIFY(QFileInfo::exists(running + u"/1/a.txt"_s));
        QVERIFY(QFileInfo::exists(other + u"/1/a.txt"_s));
    }

private:
    QTemporaryDir m_temp;
    QTemporaryDir m_picked;
    QString m_source;
};

VORLANE_TEST_MAIN(PickedFileCopiesTest)
#include "PickedFileCopiesTest.moc"
