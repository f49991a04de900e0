/*
 * Picks one registered test class by the first argument and runs it; an unknown or absent name
 * lists the choices and returns 2.
 */
#include "support/TestMain.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, testmain::Runner> &runners()
{
    // Built on first use, because registrations run during static initialisation, whose order
    // across source files is not fixed.
    static std::map<std::string, testmain::Runner> registered;
    return registered;
}

} // namespace

bool testmain::add(const char *name, Runner runner)
{
    return runners().emplace(name, runner).second;
}

int main(int argc, char **argv)
{
    const auto found = argc >= 2 ? runners().find(argv[1]) : runners().end();
    if (found == runners().end()) {
        std::fprintf(stderr, "Usage: %s <test class> [QtTest options]\nTest classes:\n", argv[0]);
        for (const auto &entry : runners())
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    // The class name is the program's choice, not an argument of the test.
    argv[1] = argv[0];
    // With "prog Foo -v2", argc 3 becomes 2 and the runner sees "prog -v2".
    return found->second(argc - 1, argv + 1);
}
