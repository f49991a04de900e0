#pragma once

#include <QByteArray>

// Environment entries meant for this process alone, which Qt reads once, as the first window is
// made (the render loop, the skip of Qt's GL thread check): the processes the program starts
// must not inherit them, and the entries must not be moved while other threads read the
// environment (getenv takes no lock; setenv and unsetenv move the table's pointers).
//
// So each one is appended before any thread starts, as the environment's last entry, on a buffer
// of its own that stays for the life of the process. Until then only this process's GUI thread
// changes it:
// - an entry appended off carries its name with the first letter replaced by '_', which nobody
//   reads; switchOn() writes the letter back in place: the table does not change;
// - withdrawAll(), once the first window is made, takes the entries out again, the last first:
//   unsetenv of the table's last entry stores one null pointer at its end and moves nothing
//   else, so a reader sees the table with the entry or without it. Should someone have appended
//   an entry since (withdrawing would move theirs), the entry is switched off in place instead.
// Processes started after the first window see none of them.
namespace programonly {

// Before any thread starts. Returns false, appending nothing, when the name is in the
// environment already (whoever set it decides).
bool append(const char *name, const QByteArray &value, bool on);

// Whether append() appended the name and it is not withdrawn.
bool appended(const char *name);

// An appended entry's name, written back in place; nothing for one not appended.
void switchOn(const char *name);

// One appended entry out of the environment (switched off in place where it is not the last).
void withdraw(const char *name);

// Every appended entry out of the environment, the last first.
void withdrawAll();

} // namespace programonly
