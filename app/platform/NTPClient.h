#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <netinet/in.h>

#include <string>

// A minimal SNTP client: one query to one server over UDP, answered with the server's transmit
// time. Each request_time() opens a new socket (closing the previous one) with a one-second receive
// time-out; a successful request keeps its socket open until the next request, close_socket() or
// destruction, a failed one closes it. Blocking: run it off the GUI thread, one thread at a time.
class NTPClient
{
public:
    static constexpr int kPacketSize = 48;

    NTPClient(std::string host, unsigned short port);
    ~NTPClient();
    NTPClient(const NTPClient &) = delete;
    NTPClient &operator=(const NTPClient &) = delete;

    // The server's transmit time in milliseconds since 1970-01-01 UTC; 0 when the request failed
    // or the reply is not a usable server answer (see transmitTimeMs).
    qint64 request_time();
    void build_connection();
    // The first IPv4 address of host in dotted form; empty when the name does not resolve.
    static std::string hostname_to_ip(const std::string &host);
    void close_socket();
    bool hasOpenSocket() const { return m_socket >= 0; }

    // The transmit time of a reply in Unix milliseconds: the seconds at bytes 40-43 taken from
    // 1900 (unsigned 32-bit, so the count runs until the era change) and the 2^-32 fraction at
    // 44-47 rounded down to whole milliseconds. 0 for a reply shorter than 48 bytes, one whose
    // mode is not "server" (4), or one with a zero transmit time.
    static qint64 transmitTimeMs(const QByteArray &reply);

private:
    std::string m_host;
    unsigned short m_port;
    int m_socket = -1;
    sockaddr_in m_serverAddress {};
};
