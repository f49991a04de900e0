#include "api/SyncStatus.h"

#include <iterator>

namespace vorlane {

QString syncStatusName(SyncStatus status)
{
    static const char *const names[]
        = {"Null",      "NotReady",  "Ready", "Uploading", "Downloading", "Extracting",
           "Verifying", "Importing", "Error", "Finished",  "Completed"};
    const int index = int(status);
    return index >= 0 && index < int(std::size(names)) ? QString::fromLatin1(names[index])
                                                       : QString::number(index);
}

} // namespace vorlane
