// Cost of the incoming message parser per item beside one RSA envelope open, the other half of
// ingesting a fetched message:
// - parse: the JSON and packet stage (MessageParser::parsePacket) over N packed items, nine in ten
//   plain texts with a link and one in ten with a document, each stored in the account database;
// - open: CryptoEngine::decryptMessage of sealed envelopes of the same items;
// - openssl speed's RSA-2048 private-key operations per second on this machine.
// It prints items/s and microseconds per item of each stage, the RSA open's share of a full
// ingest (open + parse), and the full ingest's rate as a share of openssl's RSA rate. Every timed
// figure is the best of R runs (three by default). With --batch B the items are parsed in
// writable transactions of B items each, as a fetch of B items would share one.
// Last, the link extraction (Utils::getUrlsFromText) of 100 KB texts that a hostile peer can
// send, one text of each kind, in milliseconds per text. Run by hand:
//   parsing_bench [--items N] [--opens M] [--runs R] [--batch B]

#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/IncomingContacts.h"
#include "messenger/parsing/LinkUtils.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/MessageParser.h"
#include "messenger/parsing/MessageRequestJson.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

namespace {

class Contacts : public vorlane::IncomingContacts
{
public:
    bool isNewContact(const QString &) override { return false; }
    void addUnknownContact(const QString &, int) override { }
    void updateLastSeen(const QString &, qint64) override { }
};

class Clock : public vorlane::MessageClock
{
public:
    qint64 currentMSecs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

QList<QByteArray> packedItems(int count, qint64 firstId)
{
    QList<QByteArray> items;
    items.reserve(count);
    Proto::Attachment document;
    document.setUuid(QStringLiteral("0f6c1a9e-5b7d-4c2a-9e31-7d2b8c4f1a60"));
    document.setFileName(QStringLiteral("report.pdf"));
    document.setSize(482113);
    document.setAesKey(QString(44, u'k'));
    document.setIv(QString(24, u'v'));
    document.setHmacKey(QString(24, u'h'));
    for (int i = 0; i < count; ++i) {
        Proto::Message message;
        message.setMessageId(firstId + i);
        message.setTime(firstId + i);
        message.setText(QStringLiteral("Item %1: the notes are on kestrel.com/notes, see you at "
                                       "ten.")
                            .arg(i));
        document.setAttachmentId(firstId + i);
        items.append(
            vorlane::MessageRequestJson::packMessage(message, i % 10 ? nullptr : &document, {}, i));
    }
    return items;
}

double opensslRsaPrivateOps()
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("speed"), QStringLiteral("-mr"), QStringLiteral("-seconds"),
                   QStringLiteral("2"), QStringLiteral("rsa2048")});
    if (!openssl.waitForFinished(-1) || openssl.exitCode() != 0)
        return 0;
    // "+F2:<n>:<bits>:<private-key operations per second>:<public-key operations per second>"
    for (const QByteArray &line : openssl.readAllStandardOutput().split('\n')) {
        if (line.startsWith("+F2:"))
            return line.split(':').value(3).toDouble();
    }
    return 0;
}

// 100 KB texts that keep a backtracking link search busy, each with its name.
QList<std::pair<const char *, QString>> hostileTexts()
{
    constexpr qsizetype size = 100 * 1024;
    const auto repeated = [](const char *unit) {
        QString text;
        while (text.size() < size)
            text += QLatin1String(unit);
        return text.left(size);
    };
    return {
        {"\"a.\" repeated", repeated("a.")},
        {"\"ab.\" repeated", repeated("ab.")},
        {"\"[\" repeated, a link", repeated("[") + QLatin1String(" b.org")},
        {"\"[a](\" repeated, a link", repeated("[a](") + QLatin1String(" b.org")},
        {"\"[x.com \" repeated", repeated("[x.com ")},
        {"\"я.\" repeated", repeated("я.")},
        {"one word of letters", repeated("a")},
        {"one 100 KB link", QLatin1String("https://kestrel.com/") + repeated("a")},
        {"\"kestrel.com/a \" repeated", repeated("kestrel.com/a ")},
    };
}

void benchHostileLinks(int runs)
{
    std::printf("link extraction of 100 KB hostile texts (best of %d runs):\n", runs);
    for (const auto &[name, text] : hostileTexts()) {
        qint64 best = std::numeric_limits<qint64>::max();
        qsizetype links = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            links = Utils::getUrlsFromText(text).size();
            best = std::min(best, timer.nsecsElapsed());
        }
        std::printf("  %-28s %9.2f ms, %lld links\n", name, best / 1e6, qlonglong(links));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ncryptoengine=false"));
    int items = 100000;
    int opens = 2000;
    int runs = 3;
    int batch = 1;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--items"))
            items = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--opens"))
            opens = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--runs"))
            runs = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == QLatin1String("--batch"))
            batch = std::max(1, arguments[i + 1].toInt());
    }

    QTemporaryDir dir;
    vorlane::CryptoEngine crypto;
    if (!dir.isValid() || !crypto.generateKeys()
        || !crypto.saveKeys(dir.filePath(QStringLiteral("user.key")),
                            dir.filePath(QStringLiteral("userpub.key")))) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }
    Contacts contacts;
    Clock clock;
    vorlane::MessageParser::Parties parties;
    parties.from = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    parties.sender = parties.from;
    parties.receiver = QString::fromLatin1(crypto.pkHash());

    double parseSeconds = 1e9;
    for (int run = 0; run < runs; ++run) {
        // A fresh database per run, so that every run stores into the same amount of rows.
        DatabaseManager db(dir.filePath(QStringLiteral("run%1.sqlite").arg(run)));
        vorlane::LocalIds ids;
        vorlane::MessageParser parser(&db, &contacts, &crypto, &clock, &ids);
        const QList<QByteArray> packed = packedItems(items, 1700000000000 + run * qint64(items));
        QElapsedTimer timer;
        timer.start();
        int stored = 0;
        DatabaseManager::TransactionPtr transaction;
        for (int i = 0; i < items; ++i) {
            // With a batch, the items of one fetch share a writable transaction: the parser's
            // own writes join it.
            if (batch > 1 && i % batch == 0)
                transaction = db.beginWritableTransaction();
            stored += parser.parsePacket(parties, packed.at(i), false) > 0;
            if (batch > 1 && (i % batch == batch - 1 || i == items - 1))
                db.endWritableTransaction(transaction, true);
            // The change signals reach the readable side as a GUI thread's loop would take them.
            if (i % 1000 == 999)
                QCoreApplication::processEvents();
        }
        parseSeconds = std::min(parseSeconds, timer.nsecsElapsed() / 1e9);
        if (stored != items) {
            std::fprintf(stderr, "only %d of %d items were stored\n", stored, items);
            return 1;
        }
    }

    const QList<QByteArray> plain = packedItems(opens, 1);
    QList<QByteArray> sealed;
    for (const QByteArray &packet : plain)
        sealed.append(crypto.rsaEncryptAndPack(packet, crypto.pkHash()));
    double openSeconds = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < opens; ++i) {
            if (crypto.decryptMessage(sealed.at(i), nullptr) != plain.at(i)) {
                std::fprintf(stderr, "an envelope did not open\n");
                return 1;
            }
        }
        openSeconds = std::min(openSeconds, timer.nsecsElapsed() / 1e9);
    }

    const double parseMicros = parseSeconds * 1e6 / items;
    const double openMicros = openSeconds * 1e6 / opens;
    const double ingestPerSecond = 1e6 / (parseMicros + openMicros);
    const double rsa = opensslRsaPrivateOps();
    std::printf("parse (store included): %d items in %.2f s: %.0f items/s, %.1f us per item\n",
                items, parseSeconds, items / parseSeconds, parseMicros);
    std::printf("envelope open:          %d opens in %.2f s: %.0f opens/s, %.1f us per open\n",
                opens, openSeconds, opens / openSeconds, openMicros);
    std::printf("parse cost per item / one RSA open: %.2f\n", parseMicros / openMicros);
    std::printf("RSA open share of a full ingest:    %.2f\n",
                openMicros / (openMicros + parseMicros));
    std::printf("full ingest (open + parse): %.0f items/s", ingestPerSecond);
    if (rsa > 0)
        std::printf(" = %.2f of openssl's %.0f RSA-2048 private ops/s", ingestPerSecond / rsa, rsa);
    std::printf("\n");
    benchHostileLinks(runs);
    return 0;
}
