// The files of a removed attachment, with stored names that are hostile or broken: only that
// attachment's own files inside the account folder go; another attachment's files, the account's
// other files and everything outside the account folder stay.
#include "messenger/messages/AttachmentFileRemoval.h"
#include "support/TestMain.h"

#include "proto/attachment.qpb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using vorlane::AttachmentFileRemoval::removeStoredFiles;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class AttachmentFileRemovalTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_account = m_root->filePath(QStringLiteral("account"));
        m_files = m_account + QStringLiteral("/files");
        // Files that must survive every removal below.
        m_survivors = {
            m_root->filePath(QStringLiteral("outside.txt")),
            m_root->filePath(QStringLiteral("x")),
            m_account + QStringLiteral("/vorlane.sqlite"),
            m_account + QStringLiteral("/user.key"),
            m_files + QStringLiteral("/decoy.jpg"),
            m_files + QStringLiteral("/a.jpg"),
            m_files + QStringLiteral("/other/preview"),
        };
        for (const QString &path : std::as_const(m_survivors))
            touch(path);
    }

    void cleanup() { m_root.reset(); }

    // The stored encrypted file name and internal name (relative to files/ when not absolute),
    // and the files of the attachment itself that must go.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("encryptedName");
        QTest::addColumn<QString>("internalName");
        QTest::addColumn<QStringList>("ownFiles");

        QTest::newRow("ordinary") << u"abc.encrypt"_s << u"abc"_s
                                  << QStringList {u"abc.encrypt"_s, u"ABC_preview.png"_s,
                                                  u"abc/p1"_s};
        QTest::newRow("star") << u"*.encrypt"_s << u"*"_s
                              << QStringList {u"*.encrypt"_s, u"*x.png"_s, u"*/p"_s};
        QTest::newRow("question mark")
            << u"?.encrypt"_s << u"?"_s << QStringList {u"?.encrypt"_s, u"?/p"_s};
        QTest::newRow("bracket class") << u"[a].encrypt"_s << u"[a]"_s
                                       << QStringList {u"[a].encrypt"_s, u"[a]b.png"_s, u"[a]/p"_s};
        QTest::newRow("empty base name") << u".encrypt"_s << u""_s << QStringList {u".encrypt"_s};
        QTest::newRow("parent folder") << u"../../x"_s << u".."_s << QStringList {};
        QTest::newRow("absolute outside") << u"@root/outside.txt"_s << u"@root"_s << QStringList {};
        QTest::newRow("empty") << u""_s << u""_s << QStringList {};
        QTest::newRow("dot") << u"."_s << u"."_s << QStringList {};
    }

    void hostileNames()
    {
        QFETCH(QString, encryptedName);
        QFETCH(QString, internalName);
        QFETCH(QStringList, ownFiles);
        const auto resolve = [this](QString name) {
            name.replace(QStringLiteral("@root"), m_root->path());
            return name.isEmpty() || QDir::isAbsolutePath(name) ? name
                                                                : m_files + QLatin1Char('/') + name;
        };
        for (const QString &own : std::as_const(ownFiles))
            touch(m_files + QLatin1Char('/') + own);

        for (const bool video : {false, true}) {
            Proto::Attachment attachment;
            attachment.setEncryptedPath(resolve(encryptedName));
            attachment.setInternalFileName(
                internalName.startsWith(QLatin1Char('@')) ? resolve(internalName) : internalName);
            if (video) {
                Proto::AttachmentVideo details;
                details.setPreviewPath(resolve(encryptedName));
                attachment.setVideo(details);
            } else {
                attachment.setImage(Proto::AttachmentImage());
            }
            removeStoredFiles(m_account, attachment);
            for (const QString &own : std::as_const(ownFiles))
                QVERIFY2(!QFile::exists(m_files + QLatin1Char('/') + own), qPrintable(own));
            for (const QString &survivor : std::as_const(m_survivors))
                QVERIFY2(QFile::exists(survivor), qPrintable(survivor));
            QVERIFY(QDir(m_files).exists());
        }
    }

    // A file that never went out (its message removed while it was being copied, compressed or
    // encrypted, or after one of them failed) leaves no plain copy: the copy, its compressed
    // forms and the file the record names go; the picked file outside the account folder and
    // other names beginning alike stay.
    void plainCopiesGo_data()
    {
        QTest::addColumn<QString>("decrypted");
        QTest::newRow("in compression") << u"@account/5b3c"_s;
        QTest::newRow("compressed, encryption failed") << u"@account/5b3c_compressed.mp4"_s;
        QTest::newRow("compression failed") << QString();
        QTest::newRow("still being copied") << u"@root/picked.mp4"_s;
    }

    void plainCopiesGo()
    {
        QFETCH(QString, decrypted);
        decrypted.replace(u"@account"_s, m_account).replace(u"@root"_s, m_root->path());
        const QStringList plain {m_account + u"/5b3c"_s, m_account + u"/5b3c_compressed.mp4"_s,
                                 m_account + u"/5b3c_compressed.jpg"_s};
        const QStringList kept {m_root->filePath(u"picked.mp4"_s), m_account + u"/5b3c.other"_s,
                                m_account + u"/5b3c0"_s};
        for (const QString &path : plain + kept)
            touch(path);
        Proto::Attachment attachment;
        attachment.setInternalFileName(u"5b3c"_s);
        attachment.setDecryptedPath(decrypted);
        attachment.setVideo(Proto::AttachmentVideo());
        removeStoredFiles(m_account, attachment);
        for (const QString &path : plain)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString &path : kept + m_survivors)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // A document keeps no derived files: only its encrypted file goes, even when other names
    // share its base name.
    void documentTakesOnlyItsFile()
    {
        touch(m_files + QStringLiteral("/doc.encrypt"));
        touch(m_files + QStringLiteral("/doc.txt"));
        Proto::Attachment attachment;
        attachment.setEncryptedPath(m_files + QStringLiteral("/doc.encrypt"));
        attachment.setInternalFileName(QStringLiteral("other"));
        attachment.setDocument(Proto::AttachmentDocument());
        removeStoredFiles(m_account, attachment);
        QVERIFY(!QFile::exists(m_files + QStringLiteral("/doc.encrypt")));
        QVERIFY(QFile::exists(m_files + QStringLiteral("/doc.txt")));
        QVERIFY(QFile::exists(m_files + QStringLiteral("/other/preview")));
    }

    // An encrypted file in the account folder itself (where downloads land) goes alone: the
    // pattern of derived files never runs over the account's own files.
    void accountFolderFileGoesAlone()
    {
        touch(m_account + QStringLiteral("/v.encrypt"));
        Proto::Attachment attachment;
        attachment.setEncryptedPath(m_account + QStringLiteral("/v.encrypt"));
        attachment.setImage(Proto::AttachmentImage());
        removeStoredFiles(m_account, attachment);
        QVERIFY(!QFile::exists(m_account + QStringLiteral("/v.encrypt")));
        QVERIFY(QFile::exists(m_account + QStringLiteral("/vorlane.sqlite")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_account;
    QString m_files;
    QStringList m_survivors;
};

VORLANE_TEST_MAIN(AttachmentFileRemovalTest)
#include "AttachmentFileRemovalTest.moc"
