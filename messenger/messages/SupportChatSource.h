#pragma once

#include <QString>

namespace vorlane {

// What the device-linking support request needs of the support chat, which lives in a layer
// above the message manager.
class SupportChatSource
{
public:
    virtual ~SupportChatSource() = default;

    // The support group the program knows; empty when there is none.
    virtual QString supportGroupUuid() const = 0;
    // The support account's key hash.
    virtual QString supportAccountPkHash() const = 0;
};

} // namespace vorlane
