#include "api/Request.h"

namespace vorlane {

Request::Request(QObject *parent) : dwel::network::JsonHttpRequest(parent) { }

} // namespace vorlane
