#pragma once

#include <QString>

namespace vorlane {

// Device linking's status as the login reads it: the sync manager's values, in its order (the
// login compares them by order). A main device is Completed from its start.
enum class SyncStatus {
    Null = 0,
    NotReady = 1,
    Ready = 2,
    Uploading = 3,
    Downloading = 4,
    Extracting = 5,
    Verifying = 6,
    Importing = 7,
    Error = 8,
    Finished = 9,
    Completed = 10,
};

QString syncStatusName(SyncStatus status);

} // namespace vorlane
