/*
 * Runs the attachment preview list against real files made in a temporary folder, since type, size
 * and duration are read from a path. Most tests set a size limit, hand file URLs to the model and
 * then compare its rows, its flags and the signals it sent. OutcomeRecorder turns those signals
 * into a list of names, which lets a test check their order and also that none came. The limit is
 * set before the files, because setting the list already judges them. The private copies made of
 * some picked files are followed through removal, closing and sending.
 */
#include "models/AttachmentPreviewModel.h"

#include "support/MediaTools.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using vorlane::AttachmentPreview;
using vorlane::AttachmentPreviewModel;

namespace {

// Typed as qint64 so that products stay in 64 bits: 3000 * kMiB is 3145728000, above the
// 2147483647 a 32-bit int can hold.
constexpr qint64 kMiB = 1024 * 1024;

// The outcome signals of the model, in the order they were emitted.
class OutcomeRecorder : public QObject
{
public:
    // Only signals sent after construction are seen, so a test creates the recorder once the model
    // is set up. Being the context object of the connections, the recorder ends them when it is
    // destroyed.
    explicit OutcomeRecorder(AttachmentPreviewModel *model)
    {
        // Builds one slot for each signal. The inner lambda keeps just the pointer to the name,
        // which is enough because string literals live as long as the program.
        const auto record = [this](const char *name) {
            return [this, name] {
                names << QString::fromLatin1(name);
            };
        };
        connect(model, &AttachmentPreviewModel::ready, this, record("ready"));
        connect(model, &AttachmentPreviewModel::invalidAll, this, record("invalidAll"));
        connect(model, &AttachmentPreviewModel::invalidSize, this, record("invalidSize"));
        connect(model, &AttachmentPreviewModel::invalidQuantity, this, record("invalidQuantity"));
        connect(model, &AttachmentPreviewModel::attachmentsAdded, this, record("attachmentsAdded"));
    }
    // Hands out the names gathered so far and leaves the list empty, so each check covers just
    // what happened since the one before.
    QStringList take() { return std::exchange(names, {}); }

    QStringList names;
};

} // namespace

// Qt Test runs all slots on one object, so they share the fixture folder and a file of one test is
// still there in the next. Tests that use the same name get it made anew by file().
class AttachmentPreviewModelTest : public QObject
{
    Q_OBJECT

private:
    // A file of the given size in the fixture folder, as the file URL the interface hands over.
    QString file(const QString &name, qint64 size = 1)
    {
        // Opening for writing empties an older file of that name, and resize() then sets the
        // length without writing any data, which keeps even the 3000 MiB file quick to make. A
        // failure ends the program, because QVERIFY cannot be used in a function that returns a
        // value.
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
            qFatal("cannot make the fixture file");
        return QUrl::fromLocalFile(f.fileName()).toString();
    }
    QStringList files(int count, qint64 size = 1)
    {
        QStringList result;
        for (int i = 0; i < count; ++i)
            result << file(QStringLiteral("f%1.txt").arg(i), size);
        return result;
    }

    QTemporaryDir m_dir;

private slots:
    // The fixture files hold nothing but zero bytes, so the expected type can come from the name
    // alone: from the last suffix, in any case of letters. Without a suffix, or with nothing after
    // the dot, the file is a document.
    void describesPickedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("jpg") << u"a.jpg"_s << int(AttachmentPreview::Image);
        QTest::newRow("upper case") << u"A.JPEG"_s << int(AttachmentPreview::Image);
        QTest::newRow("heic") << u"a.heic"_s << int(AttachmentPreview::Image);
        QTest::newRow("mov") << u"clip.MoV"_s << int(AttachmentPreview::Video);
        QTest::newRow("ts") << u"a.ts"_s << int(AttachmentPreview::Video);
        QTest::newRow("last suffix counts") << u"a.png.pdf"_s << int(AttachmentPreview::Document);
        QTest::newRow("no suffix") << u"README"_s << int(AttachmentPreview::Document);
        QTest::newRow("trailing dot") << u"image."_s << int(AttachmentPreview::Document);
    }
    void describesPickedFile()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        const QString url = file(name, 1234);
        const AttachmentPreview preview(url);
        QCOMPARE(int(preview.type()), type);
        QCOMPARE(preview.path(), url);
        QCOMPARE(preview.name(), name);
        QCOMPARE(preview.size(), 1234);
        QCOMPARE(preview.compressionQuality(), vorlane::MediaCompressor::Default);
    }

    // Shown with U+202E, "cod\u202Efdp.exe" reads "codexe.pdf": the name loses it.
    void pickedNameLosesDirectionControls()
    {
        const QString shown = QStringLiteral("cod") + QChar(0x202e) + QStringLiteral("fdp.exe");
        const AttachmentPreview preview(file(shown, 3));
        QCOMPARE(preview.name(), u"codfdp.exe"_s);
        QCOMPARE(preview.type(), AttachmentPreview::Document);
        // The size shows that the file was still reached under its real name, control character
        // included; the character is dropped from the displayed name alone.
        QCOMPARE(preview.size(), 3);
    }

    // A file under /var is copied: privately, and the copy goes with its row unless a send took
    // it, and then once the pipeline holds its own.
    void copiesOfPickedFiles()
    {
        // The folder is placed under /var on purpose, as the default temporary folder may lie
        // elsewhere and the file would then not be one that gets copied.
        QTemporaryDir var(u"/var/tmp/vorlane-preview-XXXXXX"_s);
        QVERIFY(var.isValid());
        const QString picked = var.filePath(u"notes.txt"_s);
        QFile source(picked);
        QVERIFY(source.open(QIODevice::WriteOnly) && source.write("notes") == 5);
        source.close();
        // The source is made readable for group and others, so the check on the copy's permissions
        // below cannot pass just because they were taken over from the source.
        QVERIFY(source.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::ReadOther));
        const QString url = QUrl::fromLocalFile(picked).toString();
        QVERIFY(url.startsWith(u"file:///var"_s));
        // Declared before the model, which keeps a pointer to it and deletes copies when it is
        // destroyed; the model therefore has to go first.
        vorlane::PickedFileCopies copies(m_dir.path());
        // Turns a row's path, a file URL, into a cleaned local path that can be compared with the
        // folder and given to release().
        const auto copyOf = [](const QString &path) {
            return QDir::cleanPath(QUrl(path, QUrl::TolerantMode).toLocalFile());
        };

        auto model = std::make_unique<AttachmentPreviewModel>();
        // Has to come before setAttachments(), since the copy is made while the list is set.
        model->setPickedFileCopies(&copies);
        model->setAttachments({url});
        const QString removed = copyOf(model->attachments().value(0).path());
        QVERIFY(removed.startsWith(copies.folder()));
        // Keeps just the four bits for group and others; all must be clear although the source
        // lets both read it.
        QCOMPARE(
            QFileInfo(removed).permissions()
                & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
        QCOMPARE(model->attachments().value(0).name(), u"notes.txt"_s);
        model->removeAttachment(0);
        QVERIFY(!QFileInfo::exists(removed));

        model->setAttachments({url});
        const QString closed = copyOf(model->attachments().value(0).path());
        QVERIFY(QFileInfo::exists(closed));
        // Destroying the model deletes the copies of the rows it still holds, just as removing a
        // row does.
        model.reset();
        QVERIFY(!QFileInfo::exists(closed));

        model = std::make_unique<AttachmentPreviewModel>();
        model->setPickedFileCopies(&copies);
        model->setAttachments({url});
        // Taking the attachments moves the duty for the copy out of the model: it outlives the
        // model and goes only with release().
        const QString sent = copyOf(model->takeAttachments().value(0).path());
        model.reset();
        QVERIFY(QFileInfo::exists(sent));
        copies.release(sent);
        QVERIFY(!QFileInfo::exists(sent));
        // The user's own file is left alone by all three ways of deleting a copy.
        QVERIFY(QFileInfo::exists(picked));
    }

    void describesDirectoryAndMissingFile()
    {
        // The folder carries an image suffix to show that being a directory outweighs the name.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.jpg")));
        const AttachmentPreview folder(
            QUrl::fromLocalFile(m_dir.filePath(u"folder.jpg"_s)).toString());
        QCOMPARE(folder.type(), AttachmentPreview::Directory);
        // A plain path is taken as it is; a missing file has size 0.
        const AttachmentPreview missing(m_dir.filePath(u"gone.png"_s));
        QCOMPARE(missing.size(), 0);
        QCOMPARE(missing.type(), AttachmentPreview::Image);
    }

    void readsVideoDuration()
    {
        const QString path = m_dir.filePath(u"clip.mp4"_s);
        QString error;
        // The clip lasts 2.2 seconds and the preview reports whole seconds, so 2 is expected
        // below.
        QVERIFY2(MediaTools::makeVideo(path, 64, 48, 2.2, {}, {}, &error), qPrintable(error));
        const AttachmentPreview video(QUrl::fromLocalFile(path).toString());
        QCOMPARE(video.type(), AttachmentPreview::Video);
        QCOMPARE(video.duration(), 2);
        QCOMPARE(AttachmentPreview(file(u"still.png"_s)).duration(), 0);
    }

    // Size problems are reported before a quantity problem; the flags follow the kinds.
    void validationOutcome_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("hasDocument");
        QTest::addColumn<bool>("hasMedia");
        // The limit is inclusive: with 1 MiB allowed, a file of exactly 1048576 bytes is valid,
        // and so is an empty one. The next row goes over it by a single byte.
        QTest::newRow("at the limit") << QStringList {u"a.pdf"_s, u"b.jpg"_s}
                                      << QList<qint64> {kMiB, 0} << u"ready"_s << true << true;
        QTest::newRow("one too large")
            << QStringList {u"a.pdf"_s, u"b.mp4"_s} << QList<qint64> {kMiB + 1, 1}
            << u"invalidSize"_s << true << true;
        // With no valid file left the outcome is "invalidAll", sent in place of "invalidSize" and
        // not in addition to it.
        QTest::newRow("all too large")
            << QStringList {u"a.png"_s, u"b.gif"_s} << QList<qint64> {kMiB + 1, 5 * kMiB}
            << u"invalidAll"_s << false << true;
        QTest::newRow("documents only")
            << QStringList {u"a.doc"_s} << QList<qint64> {10} << u"ready"_s << true << false;
    }
    void validationOutcome()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, outcome);
        QFETCH(bool, hasDocument);
        QFETCH(bool, hasMedia);
        QStringList urls;
        for (int i = 0; i < names.size(); ++i)
            urls << file(names.at(i), sizes.at(i));
        AttachmentPreviewModel model;
        model.setFileSizeLimitInMBytes(1);
        OutcomeRecorder outcomes(&model);
        model.setAttachments(urls);
        QCOMPARE(outcomes.take(), QStringList {outcome});
        QCOMPARE(model.hasDocument(), hasDocument);
        QCOMPARE(model.hasMedia(), hasMedia);
        QCOMPARE(model.paths(), urls);
        // Looks at the first row only, whose size alone decides its validity, whatever the outcome
        // for the whole list.
        QCOMPARE(model.data(model.index(0), AttachmentPreviewModel::ValidRole).toBool(),
                 sizes.at(0) <= kMiB);
    }

    void quantityLimit()
    {
        AttachmentPreviewModel model;
        model.setFileSizeLimitInMBytes(1);
        OutcomeRecorder outcomes(&model);
        // 51 files are one more than the list may hold. Putting the large file in place of the
        // first keeps the number at 51, so both problems exist at once.
        QStringList many = files(51);
        many.replace(0, file(QStringLiteral("big.bin"), 2 * kMiB));
        model.setAttachments(many);
        // The large file hides the quantity problem until it is removed.
        QCOMPARE(outcomes.take(), QStringList {u"invalidSize"_s});
        model.removeInvalid();
        QCOMPARE(model.rowCount(), 50);
        QCOMPARE(outcomes.take(), QStringList {u"ready"_s});
        model.addAttachments({file(QStringLiteral("extra.txt"))});
        // The list is judged before the addition is announced, and the surplus file stays in the
        // list until fitAttachmentsQuantity() is called.
        QCOMPARE(outcomes.take(), (QStringList {u"invalidQuantity"_s, u"attachmentsAdded"_s}));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.fitAttachmentsQuantity();
        QCOMPARE(model.rowCount(), 50);
        QCOMPARE(removed.size(), 1);
        // The first row is still the same, so the surplus was not taken from the front.
        QCOMPARE(model.paths().first(), many.at(1));
        QCOMPARE(outcomes.take(), QStringList {u"ready"_s});
        // A list that already fits is neither changed nor judged again, so no signal may come.
        model.fitAttachmentsQuantity();
        QVERIFY(outcomes.take().isEmpty());
    }

    void listEditing()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("dir")));
        const QString dir = QUrl::fromLocalFile(m_dir.filePath(u"dir"_s)).toString();
        const QString a = file(u"a.txt"_s), b = file(u"b.png"_s), c = file(u"c.mp3"_s);
        AttachmentPreviewModel model;
        model.setFileSizeLimitInMBytes(1);
        // Directories are dropped and equal paths kept when the list is set.
        model.setAttachments({a, dir, a});
        QCOMPARE(model.paths(), (QStringList {a, a}));
        QVERIFY(!model.hasMedia());
        // Adding skips what is listed and inserts rows instead of resetting.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.addAttachments({a, b, c});
        QCOMPARE(model.paths(), (QStringList {a, a, b, c}));
        // One insertion signal for each new file, "b" and "c"; the listed "a" is skipped and
        // causes none.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(reset.size(), 0);
        QVERIFY(model.hasMedia());
        model.move(3, 0);
        QCOMPARE(model.paths(), (QStringList {c, a, a, b}));
        // The second argument is the row's final index, also when moving down: 3 puts the entry
        // last. QAbstractItemModel::beginMoveRows() counts differently and would need 4 for the
        // same move.
        model.move(0, 3);
        QCOMPARE(model.paths(), (QStringList {a, a, b, c}));
        // A source row outside the list is ignored.
        model.move(9, 0);
        QCOMPARE(model.rowCount(), 4);
        QSignalSpy media(&model, &AttachmentPreviewModel::hasMediaChanged);
        // Row 2 is the only picture, and an mp3 does not count as media, so the flag falls and its
        // change is signalled once.
        model.removeAttachment(2);
        QCOMPARE(model.paths(), (QStringList {a, a, c}));
        QCOMPARE(media.size(), 1);
        QVERIFY(!model.hasMedia());
        // With three rows, -1 and 3 lie just outside the valid range on either side, and both
        // calls must leave the list as it is.
        model.removeAttachment(-1);
        model.removeAttachment(3);
        QCOMPARE(model.rowCount(), 3);
    }

    void emptyListEmitsNothing()
    {
        AttachmentPreviewModel model;
        // Sets the flag by hand to show that an empty list leaves it untouched: validating nothing
        // neither sends an outcome nor resets the flags.
        model.setHasDocument(true);
        OutcomeRecorder outcomes(&model);
        model.setAttachments({});
        model.validate();
        QVERIFY(outcomes.take().isEmpty());
        QVERIFY(model.hasDocument());
    }

    void dataAndRoles()
    {
        AttachmentPreviewModel model;
        model.setFileSizeLimitInMBytes(2048);
        model.setAttachments({file(u"r.pdf"_s, 77)});
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, AttachmentPreviewModel::NameRole).toString(), u"r.pdf"_s);
        QCOMPARE(model.data(row, AttachmentPreviewModel::SizeRole).toLongLong(), 77);
        QCOMPARE(model.data(row, AttachmentPreviewModel::TypeRole).toInt(),
                 int(AttachmentPreview::Document));
        QVERIFY(!model.data(row, AttachmentPreviewModel::NeedCompressRole).isValid());
        QVERIFY(!model.data(row, Qt::DisplayRole).isValid());
        // The model has one row, so index(1) is already an invalid index and is treated like the
        // default one below.
        QVERIFY(!model.data(model.index(1), AttachmentPreviewModel::NameRole).isValid());
        QVERIFY(!model.data(QModelIndex(), AttachmentPreviewModel::NameRole).isValid());
        QCOMPARE(model.roleNames().size(), 9);
        QCOMPARE(model.roleNames().value(AttachmentPreviewModel::ValidRole), QByteArray("valid"));
        // Pins the role numbers: 257 is Qt::UserRole + 1, and 257 to 265 covers the nine names
        // counted above. A role inserted in between would shift the later ones.
        QCOMPARE(int(AttachmentPreviewModel::PathRole), 257);
        QCOMPARE(int(AttachmentPreviewModel::CompressHeightRole), 265);
    }

    void sizeLimitInMegabytes()
    {
        AttachmentPreviewModel model;
        QSignalSpy changed(&model, &AttachmentPreviewModel::fileSizeLimitInMBytesChanged);
        model.setFileSizeLimitInMBytes(3000);
        // Setting the same limit again must not signal a change.
        model.setFileSizeLimitInMBytes(3000);
        QCOMPARE(changed.size(), 1);
        // 3000 MiB does not fit 32 bits.
        model.setAttachments({file(u"big.bin"_s, 3000 * kMiB)});
        QVERIFY(model.data(model.index(0), AttachmentPreviewModel::ValidRole).toBool());
    }

    // The account's stored parameters set the limit in force: the default for no text or a
    // text without a limit, the text's own limit otherwise.
    void sizeLimitFromCompressionParameters()
    {
        AttachmentPreviewModel model;
        model.setCompressionParameters(QString());
        // The expected value is cast because QCOMPARE wants both sides to have the same type.
        QCOMPARE(model.fileSizeLimitInMBytes(), qint64(2048));
        model.setCompressionParameters(u"{\"fileSizeLimitMB\": 400}"_s);
        QCOMPARE(model.fileSizeLimitInMBytes(), qint64(400));
        // One file lies exactly at the limit of 400 MiB and one a single byte above it, which
        // shows that the limit read from the text is the one the rows are judged by.
        model.setAttachments({file(u"a.bin"_s, 400 * kMiB), file(u"b.bin"_s, 400 * kMiB + 1)});
        QVERIFY(model.data(model.index(0), AttachmentPreviewModel::ValidRole).toBool());
        QVERIFY(!model.data(model.index(1), AttachmentPreviewModel::ValidRole).toBool());
        // A text without a limit brings the default back; the 400 set before must not linger.
        model.setCompressionParameters(u"{\"image\": {}}"_s);
        QCOMPARE(model.fileSizeLimitInMBytes(), qint64(2048));
    }
};

VORLANE_TEST_MAIN(AttachmentPreviewModelTest)
#include "AttachmentPreviewModelTest.moc"
