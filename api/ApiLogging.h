#pragma once

#include <QLoggingCategory>

namespace vorlane {

// "apiclient": the server API client, its envelope and its login.
Q_DECLARE_LOGGING_CATEGORY(lcApiClient)

} // namespace vorlane
