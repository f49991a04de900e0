// On a generated account database holding one chat of many messages: a page of 60 rows at a
// random position through the message list model, and through the persistor's two loads of 30 on
// either side of the position, each beside the two hand-written queries returning the same rows
// (each side reads the position once before it is timed, so that none pays for its first read
// into its own connection's cache);
// and the global search's first page for a three-letter prefix that matches about a third of the
// messages beside SQLite's bare FTS5 MATCH of the same term returning the newest 60 ids (the
// prefixes in turn, so that no round finds its matches kept from the round before; each prefix
// reported on its own and all together). Both sides
// of each pair run in the same process on the same file, taking turns going first; the machine,
// the median of each and the ratio of ours to the bare one are printed.
//
// Usage: model_page_bench [messages, default 1000000] [database file, kept when given]

#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "models/GlobalMessageSearchListModel.h"
#include "models/MessageListModel.h"
#include "models/ModelValues.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include "PairedRuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int Chunk = 20000;
constexpr int PageRounds = 61;
// Per prefix of the search.
constexpr int SearchRounds = 5;
constexpr qint64 Start = 1600000000000;
const char *const Peer = "UGVlci1rZXktaGFzaC1vZi10aGUtYmVuY2gtY2hhdC0=";
const char *const Own = "T3duLWtleS1oYXNoLW9mLXRoZS1iZW5jaC11c2VyLS0=";

class BenchEnvironment : public ModelEnvironment
{
public:
    explicit BenchEnvironment(DatabaseManager *db) : m_db(db) { }
    DatabaseManager *modelDatabase() const override { return m_db; }
    AvatarStorage *modelAvatarStorage() const override { return nullptr; }
    bool isOwnKeyHash(const QString &pkHash) const override { return pkHash == QLatin1String(Own); }
    QByteArray ownKeyHash(bool) const override { return Own; }
    QByteArray syncKeyHash(bool) const override { return {}; }

private:
    DatabaseManager *m_db;
};

double micros(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e3;
}

void generate(DatabaseManager &db, int count)
{
    static const QStringList words {
        QStringLiteral("plan"),   QStringLiteral("meeting"),  QStringLiteral("lunch"),
        QStringLiteral("report"), QStringLiteral("tomorrow"), QStringLiteral("photo"),
        QStringLiteral("call"),   QStringLiteral("project"),  QStringLiteral("weekend")};
    QRandomGenerator random(7);
    for (int done = 0; done < count; done += Chunk) {
        dwel::persistor::PersistableObjectPtrVector records;
        for (int i = done; i < std::min(count, done + Chunk); ++i) {
            Proto::Message m;
            m.setMessageId(1 + i);
            m.setRemoteMessageId(10000000 + i);
            m.setTime(Start + i * 1000LL);
            const bool incoming = random.bounded(2) == 1;
            m.setSenderPkHash(QLatin1String(incoming ? Peer : Own));
            m.setReceiverPkHash(QLatin1String(incoming ? Own : Peer));
            m.setGroupUuid(QStringLiteral(""));
            m.setIncoming(incoming);
            m.setStatus(QStringLiteral("read"));
            m.setMessageType(QStringLiteral("text"));
            m.setLinks(QStringLiteral(""));
            m.setAttachmentFileName(QStringLiteral(""));
            QStringList text;
            for (int w = 0; w < 4; ++w)
                text.append(words.at(random.bounded(int(words.size()))) + QString::number(w));
            m.setText(text.join(u' '));
            records.append(QProtobufPersistObject::create(m));
        }
        const auto transaction = db.beginWritableTransaction();
        db.endWritableTransaction(transaction, db.wmessages()->persist(records));
        std::fprintf(stderr, "\rgenerated %d", std::min(count, done + Chunk));
    }
    std::fprintf(stderr, "\n");
}

int decodeAll(SQLite::Statement &statement)
{
    int rows = 0;
    while (statement.executeStep()) {
        const SQLite::Column column = statement.getColumn(0);
        Proto::Message message;
        message.deserialize(
            QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes()));
        ++rows;
    }
    return rows;
}

// Runs both sides, the first one first in even rounds.
void inTurn(int round, const std::function<void()> &ours, const std::function<void()> &bare)
{
    if (round % 2) {
        bare();
        ours();
    } else {
        ours();
        bare();
    }
}

void report(const char *name, double ours, double bare)
{
    std::printf("%-34s model %9.1f us   bare %9.1f us   ratio %.2fx\n", name, ours, bare,
                ours / bare);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString path
        = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.sqlite"));
    const bool fresh = !QFileInfo::exists(path);
    DatabaseManager db(path);
    if (fresh)
        generate(db, count);
    BenchEnvironment environment(&db);
    bench::printMachine();

    SQLite::Database bare(path.toUtf8().constData(), SQLite::OPEN_READONLY, 5000);
    QRandomGenerator random(11);

    // A page around a random message: the model lays its window around it; the hand-written
    // query reads the same 60 rows (30 newer and the anchor with 29 older) and decodes them.
    vorlane::Peer peer(vorlane::PeerData {vorlane::PeerData::PeerTypeUser, QLatin1String(Peer)});
    MessageListModel messages;
    messages.setEnvironment(&environment);
    messages.setAutoScroll(false);
    messages.setPeer(&peer);
    messages.setPersistor(db.messages());
    SQLite::Statement newer(
        bare,
        "SELECT __object__ FROM messages WHERE (senderPkHash = ?1 OR receiverPkHash = ?1) "
        "AND groupUuid = '' AND (time > ?2 OR (time = ?2 AND messageId > ?3)) "
        "ORDER BY time ASC, messageId ASC LIMIT 30");
    SQLite::Statement older(
        bare,
        "SELECT __object__ FROM messages WHERE (senderPkHash = ?1 OR receiverPkHash = ?1) "
        "AND groupUuid = '' AND (time < ?2 OR (time = ?2 AND messageId <= ?3)) "
        "ORDER BY time DESC, messageId DESC LIMIT 30");
    const dwel::persistor::PersistorPtr persistor = db.messages();
    const dwel::persistor::Condition chat = ModelValues::chatCondition(peer, &environment);
    const QList<dwel::persistor::OrderedColumn> order {
        dwel::persistor::OrderedColumn(QStringLiteral("time")),
        dwel::persistor::OrderedColumn(QStringLiteral("messageId"))};
    QList<double> ours;
    QList<double> persistorPage;
    QList<double> hand;
    for (int round = 0; round < PageRounds; ++round) {
        const qint64 id = 1000 + random.bounded(count - 2000);
        Proto::Message anchor;
        anchor.setMessageId(id);
        anchor.setTime(Start + (id - 1) * 1000);
        const auto anchorRecord = QProtobufPersistObject::create(anchor);
        const auto handSide = [&] {
            hand.append(micros([&] {
                for (SQLite::Statement *statement : {&newer, &older}) {
                    statement->reset();
                    statement->bind(1, Peer);
                    statement->bind(2, static_cast<int64_t>(Start + (id - 1) * 1000));
                    statement->bind(3, static_cast<int64_t>(id));
                    decodeAll(*statement);
                }
            }));
        };
        const auto modelPage = [&] {
            messages.requestGetMessage(QString::number(id));
        };
        const auto persistorLoads = [&] {
            persistor->load(
                persistor->makeConditionByOrderedColumns(anchorRecord, chat, order, false, false),
                order, 30);
            persistor->load(
                persistor->makeConditionByOrderedColumns(anchorRecord, chat, order, true, true),
                order, 30);
        };
        // Each side reads the position first: the hand-written side and the model's connection
        // keep pages caches of their own.
        handSide();
        hand.removeLast();
        modelPage();
        inTurn(
            round, [&] { ours.append(micros(modelPage)); }, handSide);
        inTurn(
            round, [&] { persistorPage.append(micros(persistorLoads)); }, handSide);
    }
    report("message page of 60 (model)", bench::median(ours), bench::median(hand));
    report("message page of 60 (persistor)", bench::median(persistorPage), bench::median(hand));

    // The first page of the global search for a common prefix, beside the bare MATCH returning the
    // newest 60 ids of the same term; each prefix on its own, then all of them.
    ours.clear();
    hand.clear();
    SQLite::Statement match(
        bare,
        "SELECT r.obj_id FROM (SELECT rowid FROM messages_fts WHERE messages_fts MATCH ?1 "
        "ORDER BY rowid DESC LIMIT 60) f JOIN messages_fts_rel r ON r.fts_id = f.rowid");
    const QStringList prefixes {QStringLiteral("pla"), QStringLiteral("mee"), QStringLiteral("lun"),
                                QStringLiteral("rep"), QStringLiteral("pho")};
    QHash<QString, QList<double>> oursByPrefix;
    QHash<QString, QList<double>> bareByPrefix;
    for (int round = 0; round < SearchRounds * int(prefixes.size()); ++round) {
        const QString prefix = prefixes.at(round % prefixes.size());
        GlobalMessageSearchListModel search;
        search.setEnvironment(&environment);
        search.setPersistor(db.messages());
        inTurn(
            round,
            [&] { oursByPrefix[prefix].append(micros([&] { search.setTextFilter(prefix); })); },
            [&] {
                bareByPrefix[prefix].append(micros([&] {
                    match.reset();
                    match.bind(1,
                               (QStringLiteral("{text attachmentFileName} : (\"") + prefix
                                + QStringLiteral("\"*)"))
                                   .toStdString());
                    while (match.executeStep())
                        match.getColumn(0).getInt64();
                }));
            });
    }
    for (const QString &prefix : prefixes) {
        const QByteArray name = "global search first page \"" + prefix.toUtf8() + '"';
        report(name.constData(), bench::median(oursByPrefix.value(prefix)),
               bench::median(bareByPrefix.value(prefix)));
        ours += oursByPrefix.value(prefix);
        hand += bareByPrefix.value(prefix);
    }
    report("global search first page", bench::median(ours), bench::median(hand));
    return 0;
}
