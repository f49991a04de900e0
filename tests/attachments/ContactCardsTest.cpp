// Contact card and location files over a real account database: cards written for the own
// account and for stored contacts, and the key hash and coordinates read back out of received,
// encrypted files into their records.
#include "app/account/Account.h"
#include "attachments/AttachmentCryptor.h"
#include "attachments/FileManager.h"
#include "attachments/OwnKeyHash.h"
#include "attachments/avatars/AvatarStorage.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/contact.qpb.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dwel::persistor::QProtobufPersistObject;
using namespace vorlane;

namespace {

// 32 bytes whose Base64 differs between the alphabets ("+" and "/" against "-" and "_").
const QByteArray kOwnHash
    = QByteArray::fromHex("fbff00fbff00fbff00fbff00fbff00fbff00fbff00fbff00fbff00fbff00fbff");
// Both alphabets differ for this hash as well: three bytes of 0xfe encode to "/v7+" in standard
// Base64 and to "_v7-" in the URL-safe form.
const QByteArray kContactHash = QByteArray(32, '\xfe');

// Keeps the padding: 32 bytes become 44 characters, the last of them "=". receivedCard relies on
// that ending.
QString urlSafe(const QByteArray &raw)
{
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding));
}

// Makes kOwnHash the user's own hash, so that createContactFile can be led to the own card or to a
// stored contact by the hash a test passes.
class FixedOwnKeyHash : public OwnKeyHash
{
public:
    bool isMyPkHash(const QString &pkHash) const override
    {
        // Compares decoded bytes, so padding does not matter. An empty string decodes to no bytes
        // and is not the own hash; the standard form does not match either, since "+" and "/" are
        // skipped when decoding URL-safe text.
        return QByteArray::fromBase64(pkHash.toLatin1(), QByteArray::Base64UrlEncoding) == kOwnHash;
    }
    QString myPkHash(bool) const override { return urlSafe(kOwnHash); }
};

QImage filled(const QColor &color)
{
    // A new QImage has undefined pixels until it is filled. Width and height differ, so a card
    // that swapped or rescaled them would fail the size check.
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every row starts
// with an empty database and folder. That is why both rows of storedContactCard can use contact
// 42.
class ContactCardsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        // An account with a configuration keeps what the user enters.
        QVERIFY(
            writeFile(m_root->filePath(QStringLiteral("account.json")), R"({"name": "Cards"})"));
        m_account = std::make_unique<Account>(m_root->path());
        m_db = std::make_unique<DatabaseManager>(m_root->filePath(QStringLiteral("db.sqlite")));
        // folder() asks m_account for its path, so the account has to exist by now.
        m_cryptor = std::make_unique<AttachmentCryptor>(nullptr, m_db.get(), folder());
        m_files
            = std::make_unique<FileManager>(m_account.get(), nullptr, m_db.get(), m_cryptor.get());
        QDir(m_root->path()).mkpath(QStringLiteral("private"));
        QDir(m_root->path()).mkpath(QStringLiteral("public"));
        m_avatars
            = std::make_unique<AvatarStorage>(m_root->filePath(QStringLiteral("private")),
                                              m_root->filePath(QStringLiteral("public")), nullptr);
        // Both sources are handed over as plain pointers and stay owned by this class; they have
        // to live as long as m_files uses them.
        m_files->setContactCardSources(&m_own, m_avatars.get());
    }

    // Users go before what they point to: the file manager first, the account last. m_root stays
    // until the next init replaces it, so the folder is deleted only after the database in it is
    // closed.
    void cleanup()
    {
        m_files.reset();
        m_avatars.reset();
        m_cryptor.reset();
        m_db.reset();
        m_account.reset();
    }

    void ownCard()
    {
        m_account->setUserName(QStringLiteral("Me Myself"));
        m_account->setUserOrganization(QStringLiteral("Org"));
        m_account->setUserPosition(QStringLiteral("Post"));
        const QString path = m_files->createContactFile(urlSafe(kOwnHash));
        // The own card takes the number 0, while a stored contact's card is named after its
        // contact id, as in 42.contact.
        QCOMPARE(path, folder() + QStringLiteral("/0.contact"));
        const QByteArray text = readFile(path);
        const QJsonObject card = QJsonDocument::fromJson(text).object();
        QCOMPARE(card.value(QLatin1String("name")).toString(), QStringLiteral("Me Myself"));
        QCOMPARE(card.value(QLatin1String("org")).toString(), QStringLiteral("Org"));
        QCOMPARE(card.value(QLatin1String("post")).toString(), QStringLiteral("Post"));
        // No avatar was saved in this test. A missing member would also read as an empty string
        // here; the check of the raw text below proves that both avatar members are written.
        QCOMPARE(card.value(QLatin1String("avatar")).toString(), QString());
        QCOMPARE(card.value(QLatin1String("avatarColor")).toString(), QString());
        const QJsonObject p2p = card.value(QLatin1String("hashes"))
                                    .toObject()
                                    .value(QLatin1String("software_p2p"))
                                    .toObject();
        // Standard Base64 whatever alphabet the hash was stored in.
        QCOMPARE(p2p.value(QLatin1String("public_hash")).toString(),
                 QString::fromLatin1(kOwnHash.toBase64()));
        // QJsonObject returns its keys sorted, so this list is in alphabetical order and an extra
        // member would fail too. The values of the two signatures are not compared.
        QCOMPARE(p2p.keys(),
                 (QStringList {QStringLiteral("public_hash"), QStringLiteral("transport_signature"),
                               QStringLiteral("user_signature")}));
        // Qt's indented form, members in sorted order.
        QVERIFY(text.startsWith("{\n    \"avatar\": \"\",\n    \"avatarColor\": \"\",\n"));
        // The mask covers the permission bits of the group (0x0070) and of others (0x0007); the
        // owner's bits lie above it and are not checked.
        QCOMPARE(int(QFileInfo(path).permissions() & 0x00ff), 0);
    }

    // A stored contact's card carries its public avatar, or the private one once the user
    // replaced it; a second card of the same contact overwrites the first.
    void storedContactCard_data()
    {
        QTest::addColumn<bool>("avatarEdited");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("public avatar") << false << QColor(Qt::green);
        QTest::newRow("replaced avatar") << true << QColor(Qt::red);
    }
    void storedContactCard()
    {
        QFETCH(bool, avatarEdited);
        QFETCH(QColor, expected);
        Proto::Contact contact;
        contact.setContactId(42);
        contact.setPkHash(urlSafe(kContactHash));
        contact.setName(QStringLiteral("Bob"));
        contact.setOrganization(QStringLiteral("Shop"));
        contact.setAvatarEdited(avatarEdited);
        QVERIFY(m_db->wcontacts()->persist({QProtobufPersistObject::create(contact)}));
        // The last argument selects the public avatar: red is stored as the private image, green
        // as the public one. Both exist in each row, so only avatarEdited decides which colour the
        // card carries.
        m_avatars->saveImage(contact.pkHash(), pngOf(filled(Qt::red)), false);
        m_avatars->saveImage(contact.pkHash(), pngOf(filled(Qt::green)), true);

        // Stands for an earlier, far longer card. If the new one were written over it without
        // truncating, the leftover "x" bytes would break the JSON and the name below would read as
        // empty.
        QVERIFY(writeFile(folder() + QStringLiteral("/42.contact"), QByteArray(5000, 'x')));
        const QString path = m_files->createContactFile(contact.pkHash());
        QCOMPARE(path, folder() + QStringLiteral("/42.contact"));
        const QJsonObject card = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(card.value(QLatin1String("name")).toString(), QStringLiteral("Bob"));
        QCOMPARE(card.value(QLatin1String("org")).toString(), QStringLiteral("Shop"));
        QCOMPARE(card.value(QLatin1String("post")).toString(), QString());
        // Bytes that are no PNG give a null image of size 0 by 0, so the size check fails before a
        // pixel is read.
        const QImage avatar = QImage::fromData(
            QByteArray::fromBase64(card.value(QLatin1String("avatar")).toString().toLatin1()),
            "PNG");
        QCOMPARE(avatar.size(), QSize(6, 4));
        // PNG is lossless and the image has a single colour, so one pixel compared exactly is
        // enough.
        QCOMPARE(avatar.pixelColor(0, 0), expected);
    }

    void unknownContactWritesNothing()
    {
        // This hash has the right length but is neither the own one nor stored in the database.
        QCOMPARE(m_files->createContactFile(urlSafe(QByteArray(32, 'u'))), QString());
        QCOMPARE(m_files->createContactFile(QString()), QString());
        QVERIFY(QDir(folder()).entryList({QStringLiteral("*.contact")}).isEmpty());
    }

    // A received card gives its hash back URL-safe with its padding; only a contact record
    // stores it, and a file that is no card gives nothing.
    void receivedCard()
    {
        const QByteArray card = "{\"name\": \"Carol\", \"hashes\": {\"software_p2p\": "
                                "{\"public_hash\": \""
            + kOwnHash.toBase64() + "\"}}}";
        // The same card is stored under a contact and a document record, to tell reading the hash
        // from recording it.
        storeEncrypted(10, card, [](Proto::Attachment &r) { r.setContact({}); });
        storeEncrypted(20, card, [](Proto::Attachment &r) { r.setDocument({}); });
        storeEncrypted(30, "not json", [](Proto::Attachment &r) { r.setContact({}); });

        const QString expected = urlSafe(kOwnHash);
        QVERIFY(expected.endsWith(QLatin1Char('=')));
        QCOMPARE(m_files->getHashFromAttachment(QStringLiteral("10")), expected);
        QCOMPARE(m_files->getHashFromAttachment(QStringLiteral("20")),
                 expected); // the kind is not looked at
        QCOMPARE(m_files->getHashFromAttachment(QStringLiteral("30")), QString());
        QCOMPARE(m_files->getHashFromAttachment(QStringLiteral("99")), QString());

        m_files->processContactFile(QStringLiteral("10"));
        m_files->processContactFile(QStringLiteral("20"));
        QCOMPARE(load(10).contact().pkHash(), expected);
        // The document record has to keep its kind, although its file holds a valid card.
        QVERIFY(load(20).hasDocument());
        m_files->processContactFile(QStringLiteral("30"));
        QCOMPARE(load(30).contact().pkHash(), QString());
    }

    // A file that does not decrypt leaves the stored record as it was.
    void undecryptableFilesChangeNothing()
    {
        storeEncrypted(40, "{}", [](Proto::Attachment &r) {
            Proto::AttachmentContact kind;
            kind.setPkHash(QStringLiteral("kept"));
            r.setContact(kind);
        });
        // Deleting the encrypted file makes the decryption fail. It also proves the record was
        // stored: a missing one would load with an empty path, and remove would return false.
        QVERIFY(QFile::remove(load(40).encryptedPath()));
        m_files->processContactFile(QStringLiteral("40"));
        QCOMPARE(load(40).contact().pkHash(), QStringLiteral("kept"));
    }

    void location_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // The coordinate passes through a float: 55.755826 becomes 55.75582504272461. QCOMPARE
        // allows doubles a relative difference of about 1e-12, so a value kept in double precision
        // would fail.
        QTest::newRow("numbers, single precision")
            << QByteArray(R"({"latitude": 55.755826, "longitude": 37.6173})") << 55.75582504272461
            << double(37.6173f);
        // Both numbers are exact in binary, so rounding to single precision leaves them unchanged.
        QTest::newRow("texts") << QByteArray(R"({"latitude": "-33.5", "longitude": "151.25"})")
                               << -33.5 << 151.25;
        QTest::newRow("missing") << QByteArray(R"({"lat": 1})") << 0.0 << 0.0;
        QTest::newRow("not json") << QByteArray("\x01\x02") << 0.0 << 0.0;
    }
    void location()
    {
        QFETCH(QByteArray, file);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        storeEncrypted(50, file, [](Proto::Attachment &r) { r.setLocation({}); });
        // The same file under a contact record: reading a location must not turn it into a
        // location record.
        storeEncrypted(60, file, [](Proto::Attachment &r) { r.setContact({}); });
        m_files->getLocationInfo(QStringLiteral("50"));
        m_files->getLocationInfo(QStringLiteral("60"));
        QCOMPARE(load(50).location().latitude(), latitude);
        QCOMPARE(load(50).location().longitude(), longitude);
        QVERIFY(load(60).hasContact());
    }

private:
    QString folder() const { return m_account->path(QString()); }

    static QByteArray pngOf(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file suffix to derive it from.
        image.save(&buffer, "PNG");
        return bytes;
    }

    // A received attachment: content encrypted with fresh keys, its record in Loaded.
    template<typename Kind>
    void storeEncrypted(qint64 id, const QByteArray &content, Kind setKind)
    {
        // QBuffer needs a pointer to a modifiable array, hence the copy of the constant argument.
        QByteArray plain = content;
        QBuffer input(&plain);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QString path = folder() + QStringLiteral("/%1.encrypt").arg(id);
        QFile output(path);
        QVERIFY(output.open(QIODevice::WriteOnly));
        const FileKeys keys = CryptoEngine::symmetricEncrypt(&input, &output, {}, {}, {});
        // Closing flushes what QFile still buffers, so the file is complete before a record points
        // to it.
        output.close();
        QVERIFY(!keys.isEmpty());
        Proto::Attachment record;
        record.setAttachmentId(id);
        record.setTime(id);
        record.setEncryptedPath(path);
        record.setAesKey(QString::fromLatin1(keys.aesKey.toBase64()));
        record.setIv(QString::fromLatin1(keys.iv.toBase64()));
        record.setHmacKey(QString::fromLatin1(keys.hmacKey.toBase64()));
        record.setLoadingState(Proto::LoadingStateGadget::Loaded);
        // The caller picks the kind, and may fill it, before the record is stored.
        setKind(record);
        QVERIFY(m_db->wattachments()->persist({QProtobufPersistObject::create(record)}));
    }

    // An unknown id gives an empty record, so a test fails on a comparison instead of
    // dereferencing null.
    Proto::Attachment load(qint64 id) const
    {
        const auto record
            = QProtobufPersistObject::cast<Proto::Attachment>(m_db->wattachments()->loadById(id));
        return record ? *record : Proto::Attachment();
    }

    // Members are destroyed in reverse order, so this order repeats the one in cleanup: m_files
    // goes first, and the folder after everything that works in it.
    FixedOwnKeyHash m_own;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<AttachmentCryptor> m_cryptor;
    std::unique_ptr<AvatarStorage> m_avatars;
    std::unique_ptr<FileManager> m_files;
};

// The class with Q_OBJECT is defined in a source file, so its generated .moc has to be included
// after it.
VORLANE_TEST_MAIN(ContactCardsTest)
#include "ContactCardsTest.moc"
