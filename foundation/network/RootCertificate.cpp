/*
 * Chooses the root certificate text by precedence: the override held in this process, then the
 * file the environment variable names, then the built-in text. The override lives in one
 * function-local string that both public functions touch only under the shared mutex.
 */
#include "foundation/network/RootCertificate.h"

#include "foundation/network/BuiltInSettings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace dwel::network {

namespace {

std::mutex &overrideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string &overridePem()
{
    static std::string pem;
    return pem;
}

std::string readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

std::string rootCertificatePem()
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (!overridePem().empty())
            return overridePem();
    }
    if (const char *path = std::getenv("VORLANE_ROOT_CA_FILE"); path && *path) {
        std::string pem = readFile(path);
        // A file that is missing, unreadable or empty falls through to the built-in text without
        // an error.
        if (!pem.empty())
            return pem;
    }
    return builtin::rootCertificatePem;
}

void setRootCertificatePem(const std::string &pem)
{
    std::lock_guard<std::mutex> lock(overrideMutex());
    overridePem() = pem;
}

} // namespace dwel::network
