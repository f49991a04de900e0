#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Net/Context.h>

namespace client_proxy {

class CandidateList;

// Picks the server base address ("https://host[:port]", no trailing slash) that the API
// client talks to.
//
// start() runs two steps. Process B, on the caller's thread, takes at once the address
// stored in the file `connection` by an earlier run, without probing it. Process A, on
// a thread of its own, gathers candidates (the provider's list fetched from
// "<provider>/api/proxy/list", then the default server, then the lines of
// `proxies.list`), probes "<candidate>/api/version" on all of them at the same time,
// takes the first that answers 200, stores it in `connection` and calls the proxy-check
// callback. Only https candidates are taken, each once, at most 32 per pass, and they
// are verified against the built-in root certificate only.
//
// Files, in the storage folder: `proxyProvider` (provider address, no line end),
// `rootCa` (the built-in root certificate, PEM; a copy for other readers, never trusted
// from here), `proxies.list` (one address per line) and `connection` (the last winner,
// no line end).
//
// Threads: every public operation may be called from any thread. The settings lock is
// held only to read or write settings and files, never across network I/O, so no
// operation waits for the network. The callback runs on Process A's thread, never two
// at once; once setProxyCheckCallback() returns, the previous callback is no longer
// running and is never called again. The callback may call every operation except
// start() and the destructor. The destructor stops a running pass promptly (probes
// and the provider fetch are aborted, the callback is not called) and waits for it.
//
// Uses no Qt; logs through spdlog's default logger. Nothing throws.
class ProxySelector
{
public:
    ProxySelector();
    ~ProxySelector();
    ProxySelector(const ProxySelector &) = delete;
    ProxySelector &operator=(const ProxySelector &) = delete;

    // Stores the folder, creates it, writes `rootCa` and builds and installs (as Poco's
    // process-wide default client context) the TLS context from the built-in root.
    void setConfigStorageDirectory(const std::string &directory);
    void setProxyProviderAddress(const std::string &address);
    void setDefaultServerAddress(const std::string &address);
    void setAdditionalServerAddresses(const std::list<std::string> &addresses) const;
    void setProxyCheckCallback(const std::function<void()> &callback);

    // Runs Process B (when userStoredValue) and launches Process A; returns without
    // waiting for the network, and at once when a pass is already running.
    void start(bool userStoredValue);

    // The address currently chosen; empty until one is chosen.
    std::string proxyAddress() const;
    // The first line of `proxyProvider`; empty when it cannot be read.
    std::string proxyProviderAddress() const;
    // The first line of `connection` when it is an https address, otherwise empty.
    std::string readStoredProxyAddress() const;

private:
    void processA();
    void processB(bool userStoredValue);
    void saveProxyAddress(const std::string &address);
    bool testConnection(const std::string &address, std::atomic<bool> &shouldStop);

    void fetchProviderList(const std::string &provider, CandidateList &candidates);
    bool waitForWinner(const CandidateList &candidates, std::vector<std::future<bool>> &futures);
    void runProxyCheckCallback();
    // Caller holds settingsMutex.
    bool readProviderFile(std::string &address) const;
    std::string filePath(const char *name) const;

    mutable std::mutex settingsMutex;
    std::string configStorageDirectory;
    std::string defaultServerAddress;
    std::string selectedAddress;
    std::atomic<bool> running {false};
    std::thread processAThread;
    mutable std::mutex selectionMutex;
    std::string rootCaPath;
    std::atomic<bool> shouldStop {false};
    std::function<void()> proxyCheckCallback; // guarded by callbackMutex
    Poco::Net::Context::Ptr context; // guarded by settingsMutex

    // Held while the callback runs, so that replacing it waits for a running call;
    // recursive, so that the callback may replace itself.
    std::recursive_mutex callbackMutex;
    std::mutex threadMutex; // guards processAThread
    std::atomic<bool> destroying {false};
};

} // namespace client_proxy
