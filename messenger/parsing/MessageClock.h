#pragma once

#include <QtGlobal>

namespace vorlane {

// The message manager's corrected clock (the server's time through the clock offset), given to
// the parsers it builds. GUI thread.
class MessageClock
{
public:
    virtual ~MessageClock() = default;

    // Milliseconds since the epoch.
    virtual qint64 currentMSecs() const = 0;
};

} // namespace vorlane
