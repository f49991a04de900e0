/*
 * Sets up an account database, keys and a message parser in a temporary folder, and builds the
 * items that tests feed to that parser. A Python script makes the keys once per test program and
 * later seals request documents with them. A document goes through seal and then item, so the
 * parser meets an encrypted envelope in the structure that the API's own reader yields. The
 * constructor has to succeed before the parser or the tables are used, because db and parser stay
 * null when it stops early.
 */
#include "ParserFixture.h"

#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/group.qpb.h"

#include "support/PythonOracle.h"
#include "support/PythonScript.h"

#include <QFile>
#include <QJsonDocument>

using dwel::persistor::QProtobufPersistObject;
using namespace Qt::StringLiterals;

namespace {

const QString script = QStringLiteral(VORLANE_TESTS_DIR "/messenger/parsing/message_items.py");

// Copies the persistor's records out as values of type T. The cast result is dereferenced
// directly, so the persistor must hold T records.
template<typename T>
QList<T> all(const dwel::persistor::PersistorPtr &persistor)
{
    QList<T> records;
    for (const auto &object : persistor->load())
        records.append(*QProtobufPersistObject::cast<T>(object));
    return records;
}

// The keys of one test program, made once: RSA key generation is the slow part of a fixture.
const QTemporaryDir &keyFolder(QJsonObject *printed)
{
    // Declared before hashes, whose initialiser has the script write the keys into it. Being
    // static, the folder stays until the program ends and serves each fixture in turn.
    static QTemporaryDir folder;
    static const QJsonObject hashes = [] {
        const auto keys = PythonScript::run({script, QStringLiteral("keys"), folder.path()});
        if (!keys.ok)
            qWarning("%s", qPrintable(keys.error));
        // Output that is no JSON object becomes an empty object, which the constructor takes as
        // failure. The result is kept, so one failed run makes the later fixtures of the program
        // invalid too.
        return QJsonDocument::fromJson(keys.output).object();
    }();
    *printed = hashes;
    return folder;
}

} // namespace

ParserFixture::ParserFixture(bool withSyncKey)
{
    QJsonObject printed;
    const QTemporaryDir &keys = keyFolder(&printed);
    if (printed.isEmpty())
        return;
    // seal() names this fixture's own folder to the script, so all five files must be here, even
    // those that the constructor does not load into the crypto engine.
    for (const char *name : {"user.key", "userpub.key", "sync.key", "group.key", "other.key"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(keys.filePath(file), dir.filePath(file)))
            return;
    }
    // Filled by position: own, sync, peer. The sync hash is set even without withSyncKey, when the
    // engine has not been given that key.
    m_hashes = {printed.value(u"own").toString(), printed.value(u"sync").toString(),
                printed.value(u"peer").toString()};
    if (!crypto.loadKeys(dir.filePath(QStringLiteral("user.key")),
                         dir.filePath(QStringLiteral("userpub.key"))))
        return;
    if (withSyncKey && !crypto.loadSyncKey(dir.filePath(QStringLiteral("sync.key"))))
        return;
    db = std::make_unique<DatabaseManager>(dir.filePath(QStringLiteral("vorlane.sqlite")));
    Proto::Group group;
    group.setUuid(QStringLiteral("{group}"));
    group.setPrivateKey(printed.value(u"group").toString());
    if (!db->wgroups()->persist({QProtobufPersistObject::create(group)}))
        return;
    // The parser works on pointers to members declared before it in the class, so it is destroyed
    // before them.
    parser = std::make_unique<vorlane::MessageParser>(db.get(), &contacts, &crypto, &clock, &ids);
    m_valid = true;
}

QStringList ParserFixture::seal(const QJsonArray &items) const
{
    const QJsonObject request {{u"folder"_s, dir.path()}, {u"items"_s, items}};
    const auto sealed = PythonOracle::shared(script, {QStringLiteral("serve")})
                            .request(QJsonDocument(request).toJson(QJsonDocument::Compact));
    if (!sealed.ok)
        qWarning("%s", qPrintable(sealed.error));
    QStringList envelopes;
    // Output that is no JSON array gives an empty list; value(0) in sealedItem then yields an
    // empty envelope text.
    for (const QJsonValue &envelope : QJsonDocument::fromJson(sealed.output).array())
        envelopes.append(envelope.toString());
    return envelopes;
}

vorlane::GetMessageResponse::Message ParserFixture::item(const QString &from,
                                                         const QString &message,
                                                         const QString &groupUuid, bool outgoing)
{
    QJsonObject fetched {{u"type"_s, u"message"_s},
                         {u"from"_s, from},
                         {u"message"_s, message},
                         {u"outgoing"_s, outgoing}};
    // As the server writes them: a one-to-one item has no "groupudid".
    if (!groupUuid.isEmpty())
        fetched.insert(u"groupudid"_s, groupUuid);
    const QJsonObject result {
        {u"decryptedResult"_s, QJsonObject {{u"messages"_s, QJsonArray {fetched}}}}};
    vorlane::GetMessageResponse response;
    response.fromJson(QJsonDocument(QJsonObject {{u"result"_s, result}}));
    // Gives a default-constructed item when the reader took none from the response.
    return response.messages().value(0);
}

vorlane::GetMessageResponse::Message
ParserFixture::sealedItem(const QJsonObject &request, const QString &from, const QString &groupUuid,
                          bool outgoing, const QJsonArray &chunks, const QString &key)
{
    const QJsonObject document {{u"request"_s, request}, {u"requestId"_s, 0}};
    const QJsonObject spec {{u"key"_s, key}, {u"document"_s, document}, {u"chunks"_s, chunks}};
    return item(from.isEmpty() ? m_hashes.peer : from, seal({spec}).value(0), groupUuid, outgoing);
}

QList<Proto::Message> ParserFixture::messages() const
{
    return all<Proto::Message>(db->messages());
}

QList<Proto::Attachment> ParserFixture::attachments() const
{
    return all<Proto::Attachment>(db->attachments());
}

QList<Proto::SignalMessage> ParserFixture::markers() const
{
    return all<Proto::SignalMessage>(db->signalMessages());
}

void ParserFixture::storeMarker(const Proto::SignalMessage &marker)
{
    db->wsignalMessages()->persist({QProtobufPersistObject::create(marker)});
}

QString ParserFixture::stored(const QString &hash)
{
    return Utils::normalizePkHash(hash);
}

QJsonObject textRequest(qint64 messageId, const QString &body, const QString &sendTime)
{
    return {{u"requestType"_s, u"message"_s},
            {u"messageid"_s, QString::number(messageId)},
            {u"body"_s, body},
            {u"sendtime"_s, sendTime},
            {u"replymessageid"_s, u"0"_s},
            {u"expirationInterval"_s, -1},
            {u"silent"_s, false}};
}
