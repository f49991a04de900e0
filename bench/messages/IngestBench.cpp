// Ingest of fetched messages end to end in one process, beside the machine's RSA-2048 private-key
// rate measured in the same run with EVP directly:
// - ingest: MessageManager::processMessages over batches of fetched items (50, a server page),
//   each item an RSA envelope of a packed text message; the parser opens, reads and stores it
//   through the writable persistor, the delivered mark raises its status and stores its receipt,
//   and the change signals reach the readable side between batches. The account database is the
//   program's (WAL, on disk).
// - RSA: EVP_PKEY_decrypt (OAEP) with a 2048-bit key, as many operations.
// Each run measures both, one after the other, so that a machine whose speed drifts moves both
// alike. Prints messages/s, RSA private ops/s and their ratio, by the wall clock and by the CPU
// time the process spent (on a shared machine the wall clock also counts the time other work
// holds the core), for each run and as the median ratio of R runs. Run by hand, pinned to one
// core for the one-core figure:
//   taskset -c 2 ingest_bench [--items N] [--runs R]

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/account/AccountRegistrar.h"
#include "app/account/ServerOverrideAccount.h"
#include "attachments/FileManager.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/parsing/MessageRequestJson.h"
#include "sync/SyncManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int kBatch = 50;

QList<vorlane::GetMessageResponse::Message> fetchedItems(vorlane::CryptoEngine *crypto, int count,
                                                         qint64 firstId)
{
    QList<vorlane::GetMessageResponse::Message> items;
    items.reserve(count);
    const QByteArray peer = QByteArrayLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    for (int i = 0; i < count; ++i) {
        Proto::Message message;
        message.setMessageId(firstId + i);
        message.setTime(firstId + i);
        message.setText(QStringLiteral("Item %1: the notes are on kestrel.com/notes, see you at "
                                       "ten.")
                            .arg(i));
        vorlane::GetMessageResponse::Message item;
        item.type = QStringLiteral("message");
        item.from = peer;
        item.message = crypto->rsaEncryptAndPack(
            vorlane::MessageRequestJson::packMessage(message, nullptr, {}, i), crypto->pkHash());
        items.append(item);
    }
    return items;
}

// CPU seconds the process has spent, all threads.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Rate
{
    double wall = 0;
    double cpu = 0;
};

// RSA-2048 private-key operations per second on this thread: OAEP decryptions.
Rate rsaPrivateOps(int operations)
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(key, nullptr);
    unsigned char plain[32] = {1};
    unsigned char sealed[256];
    size_t sealedLength = sizeof sealed;
    EVP_PKEY_encrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
    EVP_PKEY_encrypt(context, sealed, &sealedLength, plain, sizeof plain);
    EVP_PKEY_decrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    for (int i = 0; i < operations; ++i) {
        unsigned char out[256];
        size_t outLength = sizeof out;
        if (EVP_PKEY_decrypt(context, out, &outLength, sealed, sealedLength) != 1)
            return {};
    }
    const Rate rate {operations / (timer.nsecsElapsed() / 1e9),
                     operations / (cpuSeconds() - cpuStart)};
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return rate;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    qputenv("VORLANE_NTP_HOST", "127.0.0.1");
    qputenv("VORLANE_NTP_PORT", "9");
    int items = 10000;
    int runs = 5;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--items"))
            items = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--runs"))
            runs = std::max(1, arguments[i + 1].toInt());
    }

    QList<double> wallRatios;
    QList<double> cpuRatios;
    for (int run = 0; run < runs; ++run) {
        // A fresh account per run, so that every run stores into the same amount of rows.
        QTemporaryDir root;
        std::unique_ptr<Account> account(AccountRegistrar(root.path()).create());
        if (!account) {
            std::fprintf(stderr, "set-up failed\n");
            return 1;
        }
        // The network layer aims at a closed loopback port: nothing leaves the machine.
        ServerOverrideAccount server(account.get(), QStringLiteral("http://127.0.0.1:9"));
        DatabaseManager db(account->path(QStringLiteral("vorlane.sqlite")));
        vorlane::NetworkManager net(&server);
        // In the program the monitor runs only while the event channel is down; its probes of the
        // closed port are no part of an ingest.
        net.api()->stopNetworkMonitor();
        vorlane::SyncManager sync(nullptr, account.get(), &db, &net, nullptr, false);
        vorlane::ContactManager contacts(account.get(), &db, &net, net.cryptoEngine(), nullptr,
                                         &sync);
        vorlane::ChatManager chats(account.get(), &db, &net, &sync, nullptr);
        vorlane::FileManager files(account.get(), &net, &db, nullptr);
        vorlane::MessageManager messages(account.get(), &db, &net, &files, &chats, &contacts,
                                         &sync);
        const auto fetched = fetchedItems(net.cryptoEngine(), items, 1700000000000);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        for (qsizetype i = 0; i < fetched.size(); i += kBatch) {
            messages.processMessages(fetched.mid(i, kBatch), false);
            QCoreApplication::processEvents();
        }
        const double ingestSeconds = timer.nsecsElapsed() / 1e9;
        const double ingestCpuSeconds = cpuSeconds() - cpuStart;
        const qint64 stored = db.messages()->loadCount();
        const qint64 receipts = db.signalMessages()->loadCount();
        if (stored != items || receipts != items) {
            std::fprintf(stderr, "stored %lld messages and %lld receipts of %d\n",
                         static_cast<long long>(stored), static_cast<long long>(receipts), items);
            return 1;
        }
        const Rate rsa = rsaPrivateOps(items);
        const Rate ingest {items / ingestSeconds, items / ingestCpuSeconds};
        wallRatios.append(ingest.wall / rsa.wall);
        cpuRatios.append(ingest.cpu / rsa.cpu);
        std::printf("run %d: ingest %.0f messages/s (%.1f us per message), RSA-2048 private ops "
                    "(EVP, OAEP) %.0f ops/s (%.1f us per op): %.2f; by CPU time %.0f and %.0f: "
                    "%.2f\n",
                    run + 1, ingest.wall, 1e6 / ingest.wall, rsa.wall, 1e6 / rsa.wall,
                    wallRatios.last(), ingest.cpu, rsa.cpu, cpuRatios.last());
    }
    std::printf("ingest / RSA rate, median of %d runs: %.2f; by CPU time: %.2f\n", runs,
                median(wallRatios), median(cpuRatios));
    return 0;
}
