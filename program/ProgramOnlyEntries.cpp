/*
 * Keeps a process-wide list of the environment entries this process has added. append() builds a
 * "name=value" buffer, gives it to putenv() and records it; the other calls look the record up by
 * name and then change that same buffer. Withdrawing marks the record, which stays in the list,
 * and removes the text or masks its first letter.
 */
#include "program/ProgramOnlyEntries.h"

#include <QLoggingCategory>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcProgramOnlyEntries, "ProgramOnlyEntries")

namespace {

constexpr char kOffLetter = '_';

struct Entry
{
    QByteArray name;
    // "name=value": the environment points at it, so it is never freed.
    char *text = nullptr;
    bool withdrawn = false;
};

// In the order appended. Touched by the GUI thread only. Never destroyed: the environment may
// point at its texts until the process ends, after static destructors have run.
std::vector<Entry> &entries()
{
    static auto *list = new std::vector<Entry>;
    return *list;
}

Entry *find(const char *name)
{
    for (Entry &entry : entries())
        if (!entry.withdrawn && entry.name == name)
            return &entry;
    return nullptr;
}

// Compares addresses, not characters, so only the very buffer that was given to putenv() matches.
bool isLastInEnvironment(const char *text)
{
    char **slot = environ;
    while (slot && *slot && *slot != text)
        ++slot;
    return slot && *slot == text && !slot[1];
}

void withdrawEntry(Entry &entry)
{
    entry.withdrawn = true;
    if (isLastInEnvironment(entry.text)) {
        // Read from the buffer, not from entry.name, because a masked entry stands in the
        // environment under its masked name: "ABC=1" appended off is unset as "_BC".
        const QByteArray current(entry.text, int(entry.name.size()));
        qunsetenv(current.constData());
        return;
    }
    entry.text[0] = kOffLetter;
    qCDebug(lcProgramOnlyEntries) << "withdrawEntry"
                                  << "Not the environment's last entry, switched off in place:"
                                  << entry.name;
}

} // namespace

namespace programonly {

bool append(const char *name, const QByteArray &value, bool on)
{
    if (qEnvironmentVariableIsSet(name) || find(name))
        return false;
    const QByteArray text = QByteArray(name) + '=' + value;
    Entry entry {QByteArray(name), new char[size_t(text.size()) + 1], false};
    // The extra byte is the terminating null that QByteArray keeps after its data; readers of the
    // environment need it.
    std::memcpy(entry.text, text.constData(), size_t(text.size()) + 1);
    if (!on)
        entry.text[0] = kOffLetter;
    ::putenv(entry.text);
    entries().push_back(entry);
    return true;
}

bool appended(const char *name)
{
    return find(name) != nullptr;
}

void switchOn(const char *name)
{
    if (Entry *entry = find(name))
        entry->text[0] = name[0];
}

void withdraw(const char *name)
{
    if (Entry *entry = find(name))
        withdrawEntry(*entry);
}

void withdrawAll()
{
    for (auto entry = entries().rbegin(); entry != entries().rend(); ++entry)
        if (!entry->withdrawn)
            withdrawEntry(*entry);
}

} // namespace programonly
