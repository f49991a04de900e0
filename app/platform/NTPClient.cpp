/*
 * Asks a time server for the current time with one UDP exchange and returns it as Unix
 * milliseconds, with 0 for every failure. Each request closes the old socket, resolves the host
 * anew and opens a fresh one, so no state carries over from a failed attempt. The calls block, so
 * the calling thread waits for the name lookup and the reply.
 */
#include "app/platform/NTPClient.h"

#include <QLoggingCategory>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcNtpClient, "ntpclient")

namespace {

constexpr unsigned char kClientRequestByte = 0x1B; // leap 0, version 3, mode 3 (client)
constexpr int kServerMode = 4;
// Seconds between the NTP epoch of 1900 and the Unix epoch of 1970: 25567 days of 86400 seconds.
constexpr quint32 kNtpToUnixSeconds = 2208988800u;

quint32 readBigEndian32(const QByteArray &bytes, int offset)
{
    quint32 value = 0;
    // The most significant byte comes first: 00 00 01 02 gives 1 * 256 + 2 = 258. The caller must
    // make sure that four bytes exist from offset on.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

} // namespace

NTPClient::NTPClient(std::string host, unsigned short port) : m_host(std::move(host)), m_port(port)
{ }

NTPClient::~NTPClient()
{
    close_socket();
}

void NTPClient::close_socket()
{
    if (m_socket < 0)
        return;
    ::close(m_socket);
    // Marks the socket as closed, so a second call, such as the destructor's after a failed
    // request, does nothing.
    m_socket = -1;
}

std::string NTPClient::hostname_to_ip(const std::string &host)
{
    addrinfo hints {};
    // Limits the lookup to IPv4, which is what makes the cast to sockaddr_in below valid. Only the
    // first address found is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const bool ok = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    return ok ? std::string(text) : std::string();
}

void NTPClient::build_connection()
{
    close_socket();
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_socket < 0) {
        qCWarning(lcNtpClient) << "NTPClient Socket creation failed";
        return;
    }
    m_serverAddress = {};
    const std::string ip = hostname_to_ip(m_host);
    qCDebug(lcNtpClient) << "NTPClient Creating socket with: " << ip.c_str();
    timeval timeout {};
    // Limits the wait for a reply to one second; without it a lost datagram would block recv
    // forever. It does not shorten the name lookup.
    timeout.tv_sec = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    m_serverAddress.sin_family = AF_INET;
    m_serverAddress.sin_port = htons(m_port);
    // An unresolved host leaves the address unset, so the connect below fails.
    if (ip.empty() || ::inet_pton(AF_INET, ip.c_str(), &m_serverAddress.sin_addr) != 1)
        m_serverAddress.sin_family = AF_UNSPEC;
}

qint64 NTPClient::request_time()
{
    build_connection();
    qCDebug(lcNtpClient) << "NTPClient Connecting";
    // The family is tested before connect is reached, because on a datagram socket connect with
    // AF_UNSPEC clears the peer and need not fail.
    if (m_socket < 0 || m_serverAddress.sin_family != AF_INET
        || ::connect(m_socket, reinterpret_cast<const sockaddr *>(&m_serverAddress),
                     sizeof m_serverAddress)
            != 0) {
        qCWarning(lcNtpClient) << "NTPClient ERROR connecting";
        close_socket();
        return 0;
    }
    // Apart from the first byte the request is all zeros. The same buffer then receives the reply,
    // so the bytes beyond received are not part of it and are cut off below.
    QByteArray packet(kPacketSize, '\0');
    packet[0] = char(kClientRequestByte);
    qCDebug(lcNtpClient) << "NTPClient Sending request";
    if (::send(m_socket, packet.constData(), size_t(packet.size()), 0) != kPacketSize) {
        qCWarning(lcNtpClient) << "NTPClient ERROR writing to socket";
        close_socket();
        return 0;
    }
    qCDebug(lcNtpClient) << "NTPClient Reading request";
    // A connected UDP socket only receives datagrams from the server's address and port.
    const ssize_t received = ::recv(m_socket, packet.data(), size_t(packet.size()), 0);
    if (received < 0) {
        qCWarning(lcNtpClient) << "NTPClient ERROR reading from socket";
        close_socket();
        return 0;
    }
    const qint64 time = transmitTimeMs(packet.left(int(received)));
    if (time == 0) {
        qCWarning(lcNtpClient) << "NTPClient ERROR unusable reply of" << received << "bytes";
        close_socket();
    }
    return time;
}

qint64 NTPClient::transmitTimeMs(const QByteArray &reply)
{
    // Has to come before the fixed offsets are read, since a shorter reply would be indexed past
    // its end.
    if (reply.size() < kPacketSize)
        return 0;
    // The mode is in the low three bits: 0x1C gives 4 and passes, while an echo of the request's
    // own 0x1B gives 3 and is refused.
    if ((quint8(reply.at(0)) & 0x07) != kServerMode)
        return 0;
    // Bytes 40 to 47 hold the transmit timestamp: whole seconds, then a fraction in units of
    // 1/2^32 second. All zeros means that the server set no time.
    const quint32 seconds = readBigEndian32(reply, 40);
    const quint32 fraction = readBigEndian32(reply, 44);
    if (seconds == 0 && fraction == 0)
        return 0;
    // The wrap carries the result past the rollover of the 32-bit NTP counter: a counter restarted
    // at 5 gives 2085978501, which continues the Unix count.
    const quint32 unixSeconds = seconds - kNtpToUnixSeconds; // modulo 2^32 by design
    // Seconds 2208988801 with fraction 0x80000000 give 1 * 1000 + 500 = 1500. The fraction is
    // widened to 64 bits first, as its product with 1000 would overflow 32.
    return qint64(unixSeconds) * 1000 + qint64((quint64(fraction) * 1000) >> 32);
}
