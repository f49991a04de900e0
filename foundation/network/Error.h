#pragma once

#include <QByteArray>
#include <QString>

namespace dwel::network {

// One entry of a request's error list.
struct Error
{
    int code = 0; // network-layer error number, HTTP status, or 408 for the queue's time-out
    QString message; // may be empty
    QByteArray domain; // "qt" for network-layer codes and the queue's time-out, "http" for statuses
};

inline bool operator==(const Error &a, const Error &b)
{
    return a.code == b.code && a.message == b.message && a.domain == b.domain;
}

inline bool operator!=(const Error &a, const Error &b)
{
    return !(a == b);
}

} // namespace dwel::network
