#include "foundation/proxy/ProxySelector.h"

#include "foundation/logger/BoolText.h"
#include "foundation/network/RootCertificate.h"
#include "foundation/proxy/CancellableGet.h"
#include "foundation/proxy/CandidateList.h"
#include "foundation/proxy/ProxyAddress.h"
#include "foundation/proxy/ProxyListParser.h"
#include "foundation/proxy/TextFile.h"
#include "foundation/proxy/TlsClientContext.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include <Poco/Exception.h>
#include <Poco/URI.h>
#include <spdlog/spdlog.h>

namespace client_proxy {

namespace {

constexpr std::size_t maxCandidates = 32;
// The provider's list is fetched over plain HTTP; capping its share keeps room for the
// default server and the local list whatever it holds.
constexpr std::size_t maxProviderCandidates = 24;
constexpr std::size_t maxProxyListBytes = 1024 * 1024;
constexpr std::chrono::seconds providerTimeout {30};
constexpr std::chrono::seconds probeTimeout {10};
constexpr std::chrono::milliseconds passPollInterval {10};

} // namespace

ProxySelector::ProxySelector() = default;

ProxySelector::~ProxySelector()
{
    destroying = true;
    shouldStop = true;
    std::lock_guard<std::mutex> lock(threadMutex);
    if (processAThread.joinable())
        processAThread.join();
}

std::string ProxySelector::filePath(const char *name) const
{
    if (configStorageDirectory.empty())
        return {};
    return (std::filesystem::path(configStorageDirectory) / name).string();
}

void ProxySelector::setConfigStorageDirectory(const std::string &directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    configStorageDirectory = directory;
    rootCaPath = filePath("rootCa");
    std::error_code ignored; // a missing folder shows as the failed write below
    if (!directory.empty())
        std::filesystem::create_directories(directory, ignored);

    const std::string rootPem = dwel::network::rootCertificatePem();
    if (!rootCaPath.empty() && textfile::replaceContent(rootCaPath, rootPem))
        spdlog::info("[DEBUG] ProxySelector::setConfigStorageDirectory() - successfully saved "
                     "root CA to a file");
    else
        spdlog::error("[ERROR] ProxySelector::setConfigStorageDirectory() - failed to open root "
                      "CA file for writing");

    // Trust comes from the built-in text, never from the user-writable copy just written.
    std::string error;
    context = createTlsClientContext(rootPem, error);
    if (context)
        installDefaultClientContext(context);
    else
        spdlog::error("[ERROR] ProxySelector::setConfigStorageDirectory() - failed to build "
                      "the TLS context: {}",
                      error);
}

void ProxySelector::setProxyProviderAddress(const std::string &address)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    std::error_code ignored;
    if (!configStorageDirectory.empty())
        std::filesystem::create_directories(configStorageDirectory, ignored);
    if (textfile::replaceContent(filePath("proxyProvider"), address))
        spdlog::info("[DEBUG] ProxySelector::setProxyProviderAddress() - successfully saved "
                     "proxy provider to a file");
    else
        spdlog::error("[ERROR] ProxySelector::setProxyProviderAddress() - failed to open proxy "
                      "provider file for writing");
}

void ProxySelector::setDefaultServerAddress(const std::string &address)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    defaultServerAddress = address;
}

void ProxySelector::setAdditionalServerAddresses(const std::list<std::string> &addresses) const
{
    std::string content;
    for (const std::string &address : addresses)
        content += address + '\n';
    std::lock_guard<std::mutex> lock(settingsMutex);
    if (textfile::replaceContent(filePath("proxies.list"), content))
        spdlog::info("[DEBUG] ProxySelector::setAdditionalServerAddresses() - successfully saved "
                     "additional proxies");
    else
        spdlog::error("[ERROR] ProxySelector::setAdditionalServerAddresses() - failed to "
                      "proxies.list for writing");
}

void ProxySelector::setProxyCheckCallback(const std::function<void()> &callback)
{
    std::lock_guard<std::recursive_mutex> lock(callbackMutex);
    proxyCheckCallback = callback;
}

std::string ProxySelector::proxyAddress() const
{
    std::lock_guard<std::mutex> lock(selectionMutex);
    return selectedAddress;
}

bool ProxySelector::readProviderFile(std::string &address) const
{
    address.clear();
    const std::string path = filePath("proxyProvider");
    return !path.empty() && textfile::readFirstLine(path, address);
}

std::string ProxySelector::proxyProviderAddress() const
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    std::string address;
    if (!readProviderFile(address))
        spdlog::error("[ERROR] ProxySelector::proxyProviderAddress() - failed to open "
                      "proxyProvider file");
    return address;
}

void ProxySelector::start(bool userStoredValue)
{
    spdlog::info("[DEBUG] ProxySelector::start() called with userStoredValue={}",
                 vorlane::boolText(userStoredValue));
    if (running.exchange(true)) {
        spdlog::info("[DEBUG] ProxySelector::start() - already running, returning early");
        return;
    }
    spdlog::info("[DEBUG] ProxySelector::start() - launching Process A and Process B");
    bool launched = true;
    {
        std::lock_guard<std::mutex> lock(threadMutex);
        if (processAThread.joinable()) {
            if (processAThread.get_id() == std::this_thread::get_id()) {
                // Called from the proxy-check callback: the thread cannot join itself.
                spdlog::error("[ERROR] ProxySelector::start() - called on Process A's own "
                              "thread, ignored");
                running = false;
                return;
            }
            processAThread.join();
        }
        try {
            processAThread = std::thread(&ProxySelector::processA, this);
        } catch (const std::system_error &error) {
            spdlog::error("[ERROR] ProxySelector::start() - could not start Process A: {}",
                          error.what());
            running = false;
            launched = false;
        }
    }
    processB(userStoredValue);
    if (launched)
        spdlog::info("[DEBUG] ProxySelector::start() - processes launched successfully");
}

void ProxySelector::processB(bool userStoredValue)
{
    try {
        spdlog::info(
            "[DEBUG] ProxySelector::processB() - starting Process B with userStoredValue={}",
            vorlane::boolText(userStoredValue));
        if (!userStoredValue) {
            spdlog::info(
                "[DEBUG] ProxySelector::processB() - userStoredValue is false, skipping Process B");
            return;
        }
        const std::string stored = readStoredProxyAddress();
        spdlog::info("[DEBUG] ProxySelector::processB() - read stored address: '{}'",
                     loggableAddress(stored));
        if (stored.empty()) {
            spdlog::info("[DEBUG] ProxySelector::processB() - no stored proxy address found");
            return;
        }
        spdlog::info("[DEBUG] ProxySelector::processB() - found stored proxy address, setting as "
                     "selected: {}",
                     loggableAddress(stored));
        {
            std::lock_guard<std::mutex> lock(selectionMutex);
            selectedAddress = stored;
        }
        spdlog::info("[DEBUG] ProxySelector::processB() - Process B completed successfully");
    } catch (const std::exception &error) {
        spdlog::error("[ERROR] ProxySelector::processB() - exception caught: {}", error.what());
    }
}

void ProxySelector::processA()
{
    std::vector<std::future<bool>> futures;
    try {
        CandidateList candidates(maxCandidates);
        spdlog::info("[DEBUG] ProxySelector::processA() - starting Process A");
        std::string provider;
        std::string defaultAddress;
        {
            std::lock_guard<std::mutex> lock(settingsMutex);
            if (!readProviderFile(provider))
                spdlog::error("[ERROR] ProxySelector::processA() - failed to open proxyProvider "
                              "file");
            defaultAddress = defaultServerAddress;
        }
        if (!provider.empty())
            fetchProviderList(provider, candidates);

        if (!defaultAddress.empty()) {
            spdlog::info("[DEBUG] ProxySelector::processA() - adding default server address: {}",
                         loggableAddress(defaultAddress));
            candidates.add(defaultAddress);
        }

        std::vector<std::string> lines;
        bool listRead = false;
        {
            std::lock_guard<std::mutex> lock(settingsMutex);
            const std::string path = filePath("proxies.list");
            listRead = !path.empty() && textfile::readLines(path, lines);
        }
        if (!listRead)
            spdlog::error("[ERROR] ProxySelector::processA() - failed to open proxies.list");
        for (const std::string &line : lines) {
            if (!line.empty())
                candidates.add(line);
        }

        spdlog::info("[DEBUG] ProxySelector::processA() - total addresses to test: {}",
                     candidates.addresses().size());
        shouldStop = destroying.load();
        for (const std::string &candidate : candidates.addresses()) {
            spdlog::info("[DEBUG] ProxySelector::processA() - testing connection to: {}",
                         loggableAddress(candidate));
            futures.push_back(std::async(std::launch::async, [this, candidate] {
                return testConnection(candidate, shouldStop);
            }));
        }

        spdlog::info(
            "[DEBUG] ProxySelector::processA() - waiting for first successful connection...");
        if (!waitForWinner(candidates, futures))
            spdlog::info("[DEBUG] ProxySelector::processA() - no successful connections found");
        spdlog::info("[DEBUG] ProxySelector::processA() - Process A completed");
    } catch (const std::exception &error) {
        spdlog::error("[ERROR] ProxySelector::processA() - exception caught: {}", error.what());
    }
    // Probes still running see the flag within one poll and abort their connections;
    // releasing their futures waits for that.
    shouldStop = true;
    futures.clear();
    running = false;
    if (!destroying)
        runProxyCheckCallback();
}

void ProxySelector::fetchProviderList(const std::string &provider, CandidateList &candidates)
{
    CancellableGet::Request request;
    try {
        request.uri = Poco::URI(provider + "/api/proxy/list");
    } catch (const Poco::Exception &error) {
        spdlog::error("[ERROR] ProxySelector::processA() - Poco exception caught: {}",
                      error.displayText());
        return;
    }
    spdlog::info("[DEBUG] ProxySelector::processA() - fetching proxy list from: {}",
                 loggableAddress(request.uri.toString()));
    {
        std::lock_guard<std::mutex> lock(settingsMutex);
        request.tls = context;
    }
    request.timeout = providerTimeout;
    request.maxBodyBytes = maxProxyListBytes;
    request.onRequestSent = [] {
        spdlog::info("[DEBUG] ProxySelector::processA() - HTTP request sent, waiting for response");
    };

    const CancellableGet::Result result = CancellableGet::run(request, destroying);
    switch (result.outcome) {
    case CancellableGet::Outcome::Cancelled:
        spdlog::info("[DEBUG] ProxySelector::processA() - proxy list request cancelled");
        return;
    case CancellableGet::Outcome::TimedOut:
        spdlog::error("[ERROR] ProxySelector::processA() - proxy list request timed out after {} "
                      "s",
                      providerTimeout.count());
        return;
    case CancellableGet::Outcome::Failed:
        if (result.errorKind == CancellableGet::ErrorKind::Poco)
            spdlog::error("[ERROR] ProxySelector::processA() - Poco exception caught: {}",
                          result.errorText);
        else
            spdlog::error("[ERROR] ProxySelector::processA() - exception caught: {}",
                          result.errorText);
        return;
    case CancellableGet::Outcome::Answered:
        break;
    }

    const bool success = result.status == 200;
    spdlog::info("[DEBUG] ProxySelector::processA() - HTTP request completed, success: {}",
                 vorlane::boolText(success));
    if (!success) {
        spdlog::info("[DEBUG] ProxySelector::processA() - HTTP request failed");
        return;
    }
    if (result.bodyTooLarge) {
        spdlog::error("[ERROR] ProxySelector::processA() - proxy list body exceeds {} bytes, "
                      "ignoring it",
                      maxProxyListBytes);
        return;
    }
    spdlog::info("[DEBUG] ProxySelector::processA() - received response body, length: {} bytes",
                 result.body.size());

    std::size_t taken = 0;
    for (const std::string &address : parseProxyList(result.body)) {
        if (taken == maxProviderCandidates) {
            spdlog::error("[ERROR] ProxySelector::processA() - proxy list limit of {} reached, "
                          "skipping the rest",
                          maxProviderCandidates);
            break;
        }
        if (candidates.add(address)) {
            ++taken;
            spdlog::info("[DEBUG] ProxySelector::processA() - adding proxy from list: {}",
                         loggableAddress(address));
        }
    }
}

bool ProxySelector::waitForWinner(const CandidateList &candidates,
                                  std::vector<std::future<bool>> &futures)
{
    const std::vector<std::string> &addresses = candidates.addresses();
    std::vector<bool> held(futures.size(), true);
    std::size_t remaining = futures.size();
    while (remaining > 0) {
        for (std::size_t i = 0; i < futures.size(); ++i) {
            if (!held[i]
                || futures[i].wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                continue;
            const std::string shown = loggableAddress(addresses[i]);
            spdlog::info("[DEBUG] ProxySelector::processA() - checking result for address {}: {}",
                         i, shown);
            held[i] = false;
            --remaining;
            try {
                if (!futures[i].get()) {
                    spdlog::info("[DEBUG] ProxySelector::processA() - connection failed for: {}",
                                 shown);
                    continue;
                }
            } catch (const std::exception &error) {
                spdlog::info("[DEBUG] ProxySelector::processA() - exception while getting "
                             "result for {}: {}",
                             shown, error.what());
                continue;
            }
            spdlog::info("[DEBUG] ProxySelector::processA() - SUCCESS! Found working proxy: {}",
                         shown);
            saveProxyAddress(addresses[i]);
            {
                std::lock_guard<std::mutex> lock(selectionMutex);
                selectedAddress = addresses[i];
            }
            spdlog::info(
                "[DEBUG] ProxySelector::processA() - saved proxy address and updated selected "
                "proxy");
            shouldStop = true;
            return true;
        }
        if (remaining == 0)
            break;
        if (destroying) {
            spdlog::info("[DEBUG] ProxySelector::processA() - selector is being destroyed, "
                         "giving up the pass");
            shouldStop = true;
            break;
        }
        std::this_thread::sleep_for(passPollInterval);
    }
    return false;
}

void ProxySelector::runProxyCheckCallback()
{
    std::lock_guard<std::recursive_mutex> lock(callbackMutex);
    // A copy, so that the callback may replace itself while it runs.
    const std::function<void()> callback = proxyCheckCallback;
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception &error) {
        spdlog::error("[ERROR] ProxySelector::processA() - proxy check callback threw: {}",
                      error.what());
    } catch (...) {
        spdlog::error("[ERROR] ProxySelector::processA() - proxy check callback threw");
    }
}

bool ProxySelector::testConnection(const std::string &address, std::atomic<bool> &shouldStop)
{
    const std::string shown = loggableAddress(address);
    if (shouldStop) {
        spdlog::info(
            "[DEBUG] ProxySelector::testConnection() - early exit due to shouldStop flag for: {}",
            shown);
        return false;
    }
    CancellableGet::Request request;
    try {
        request.uri = Poco::URI(address + "/api/version");
    } catch (const Poco::Exception &error) {
        spdlog::info("[DEBUG] ProxySelector::testConnection() - returning false due to error for "
                     "{}: {}",
                     shown, error.displayText());
        return false;
    }
    spdlog::info("[DEBUG] ProxySelector scheme {}", request.uri.getScheme());
    {
        std::lock_guard<std::mutex> lock(settingsMutex);
        request.tls = context;
    }
    request.timeout = probeTimeout;

    const CancellableGet::Result result = CancellableGet::run(request, shouldStop);
    if (result.outcome == CancellableGet::Outcome::Cancelled)
        spdlog::info("[DEBUG] ProxySelector::testConnection() - cancellation requested for {}, "
                     "terminating session",
                     shown);
    const bool success = result.status == 200;
    switch (result.errorKind) {
    case CancellableGet::ErrorKind::None:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - worker thread completed for {}: "
                     "{}, HTTP: {} {}",
                     shown, success ? "SUCCESS" : "FAILED", result.status, result.reason);
        break;
    case CancellableGet::ErrorKind::Poco:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - worker thread failed for {} with "
                     "Poco exception: {}",
                     shown, result.errorText);
        break;
    case CancellableGet::ErrorKind::Std:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - worker thread failed for {} with "
                     "exception: {}",
                     shown, result.errorText);
        break;
    case CancellableGet::ErrorKind::Unknown:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - worker thread failed for {} with "
                     "unknown exception",
                     shown);
        break;
    }

    switch (result.outcome) {
    case CancellableGet::Outcome::Cancelled:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - returning false due to "
                     "cancellation for {}",
                     shown);
        return false;
    case CancellableGet::Outcome::TimedOut:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - returning false due to error for "
                     "{}: {}",
                     shown, "timed out");
        return false;
    case CancellableGet::Outcome::Failed:
        spdlog::info("[DEBUG] ProxySelector::testConnection() - returning false due to error for "
                     "{}: {}",
                     shown, result.errorText);
        return false;
    case CancellableGet::Outcome::Answered:
        break;
    }
    spdlog::info("[DEBUG] ProxySelector::testConnection() - returning {} for {}",
                 vorlane::boolText(success), shown);
    return success;
}

void ProxySelector::saveProxyAddress(const std::string &address)
{
    try {
        spdlog::info("[DEBUG] ProxySelector::saveProxyAddress() - saving address: {}",
                     loggableAddress(address));
        std::string folder;
        std::string path;
        {
            std::lock_guard<std::mutex> lock(settingsMutex);
            folder = configStorageDirectory;
            path = filePath("connection");
        }
        if (folder.empty()) {
            spdlog::info("[DEBUG] ProxySelector::saveProxyAddress() - configStorageDirectory is "
                         "empty, skipping save");
            return;
        }
        spdlog::info("[DEBUG] ProxySelector::saveProxyAddress() - configStorageDirectory: {}",
                     folder);
        std::error_code ignored; // a missing folder shows as the failed write below
        std::filesystem::create_directories(folder, ignored);
        spdlog::info("[DEBUG] ProxySelector::saveProxyAddress() - saving to file: {}", path);
        std::lock_guard<std::mutex> lock(selectionMutex);
        if (textfile::replaceContent(path, address))
            spdlog::info(
                "[DEBUG] ProxySelector::saveProxyAddress() - successfully saved address to file");
        else
            spdlog::error(
                "[ERROR] ProxySelector::saveProxyAddress() - failed to open file for writing");
    } catch (const std::exception &error) {
        spdlog::error("[ERROR] ProxySelector::saveProxyAddress() - exception caught: {}",
                      error.what());
    }
}

std::string ProxySelector::readStoredProxyAddress() const
{
    try {
        spdlog::info(
            "[DEBUG] ProxySelector::readStoredProxyAddress() - reading stored proxy address");
        std::string folder;
        std::string path;
        {
            std::lock_guard<std::mutex> lock(settingsMutex);
            folder = configStorageDirectory;
            path = filePath("connection");
        }
        if (folder.empty()) {
            spdlog::info("[DEBUG] ProxySelector::readStoredProxyAddress() - configStorageDirectory "
                         "is empty");
            return {};
        }
        spdlog::info("[DEBUG] ProxySelector::readStoredProxyAddress() - configStorageDirectory: {}",
                     folder);
        spdlog::info("[DEBUG] ProxySelector::readStoredProxyAddress() - reading from file: {}",
                     path);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            spdlog::info(
                "[DEBUG] ProxySelector::readStoredProxyAddress() - connection file does not exist");
            return {};
        }
        std::string address;
        {
            std::lock_guard<std::mutex> lock(selectionMutex);
            if (!textfile::readFirstLine(path, address)) {
                spdlog::error("[ERROR] ProxySelector::readStoredProxyAddress() - failed to open "
                              "file for reading");
                return {};
            }
        }
        if (!address.empty() && !isHttpsAddress(address)) {
            spdlog::error("[ERROR] ProxySelector::readStoredProxyAddress() - stored address is "
                          "not https, ignoring it: {}",
                          loggableAddress(address));
            return {};
        }
        spdlog::info("[DEBUG] ProxySelector::readStoredProxyAddress() - successfully read "
                     "address: '{}'",
                     loggableAddress(address));
        return address;
    } catch (const std::exception &error) {
        spdlog::error("[ERROR] ProxySelector::readStoredProxyAddress() - exception caught: {}",
                      error.what());
        return {};
    }
}

} // namespace client_proxy
