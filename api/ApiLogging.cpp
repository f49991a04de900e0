#include "api/ApiLogging.h"

namespace vorlane {

Q_LOGGING_CATEGORY(lcApiClient, "apiclient")
Q_LOGGING_CATEGORY(lcLongPoll, "apiclient.longpoll")

} // namespace vorlane
