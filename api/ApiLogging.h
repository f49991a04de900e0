#pragma once

#include <QLoggingCategory>

namespace vorlane {

// "apiclient": the server API client, its envelope, its login and its connectivity.
Q_DECLARE_LOGGING_CATEGORY(lcApiClient)
// "apiclient.longpoll": the event channel's socket, frames and ping limits.
Q_DECLARE_LOGGING_CATEGORY(lcLongPoll)

} // namespace vorlane
