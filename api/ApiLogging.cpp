#include "api/ApiLogging.h"

namespace vorlane {

Q_LOGGING_CATEGORY(lcApiClient, "apiclient")

} // namespace vorlane
