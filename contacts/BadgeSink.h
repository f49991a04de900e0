#pragma once

#include <QtGlobal>

namespace vorlane {

// Where the number of unread messages is shown outside the window (the launcher or dock icon).
// The chat manager sets it after every recount, also when the number did not change; 0 hides it.
class BadgeSink
{
public:
    virtual ~BadgeSink() = default;
    virtual void setBadgeNumber(qint64 count) = 0;
};

} // namespace vorlane
