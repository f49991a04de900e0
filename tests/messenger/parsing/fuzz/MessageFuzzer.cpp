// Fuzzes the JSON and packet stage of the incoming message parser: the bytes of an opened
// envelope, whatever they hold, either store one message (with at most one attachment) or
// nothing, and never crash. The first input byte picks the item's flags (bit 0 edit, bit 1 own
// outgoing copy, bit 2 group item).

#include "database/DatabaseManager.h"
#include "messenger/parsing/IncomingContacts.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/MessageParser.h"

#include "crypto/engine/CryptoEngine.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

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
    qint64 currentMSecs() const override { return 1700000000000; }
};

struct Harness
{
    QTemporaryDir dir;
    Contacts contacts;
    Clock clock;
    vorlane::LocalIds ids;
    vorlane::CryptoEngine crypto;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<vorlane::MessageParser> parser;
};

Harness *harness = nullptr;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The database layer needs an application object, as in the program.
    new QCoreApplication(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    harness = new Harness;
    require(harness->dir.isValid());
    harness->db
        = std::make_unique<DatabaseManager>(harness->dir.filePath(QStringLiteral("f.sqlite")));
    harness->parser = std::make_unique<vorlane::MessageParser>(
        harness->db.get(), &harness->contacts, &harness->crypto, &harness->clock, &harness->ids);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8 flags = data[0];
    vorlane::MessageParser::Parties parties;
    parties.from = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    parties.sender = parties.from;
    parties.receiver = QStringLiteral("ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8=");
    parties.outgoing = flags & 2;
    if (flags & 4)
        parties.groupUuid = QStringLiteral("{group}");
    const QByteArray packed(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qint64 before = harness->db->wmessages()->loadCount();
    const qint64 id = harness->parser->parsePacket(parties, packed, flags & 1);
    const qint64 after = harness->db->wmessages()->loadCount();
    require(id >= 0);
    require(after >= before && after - before <= 1);
    if (id > 0 && !(flags & 1))
        require(after == before + 1);
    return 0;
}
