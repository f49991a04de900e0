// Fuzzes the intake of what the account's other devices report: the own-device family of service
// messages (contacts, the own profile, the favourites chat, the request text, removed messages,
// cleared and deleted chats, quick answers, accepted friend requests and calls), over the fixture
// of SignalHarness, whose ownDeviceViolation() names the input's form and the promises checked.

#include "../SignalHarness.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

SignalHarness::Harness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The database layer needs an application object, as in the program.
    new QCoreApplication(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    harness = new SignalHarness::Harness;
    if (!harness->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString violation = harness->ownDeviceViolation(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!violation.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(violation));
        std::abort();
    }
    return 0;
}
