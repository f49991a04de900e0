#pragma once

#include "foundation/network/HttpRequest.h"

#include <QString>

class QHttpMultiPart;

namespace dwel::network {

// Builds the form-data body of a multipart upload, one part per entry in order; the
// network layer chooses the boundary. Part files are opened now and streamed, owned by
// the body. Returns null, with the reason in *failure, when a part header is not valid
// or a part file does not open; nothing is left behind then.
QHttpMultiPart *buildMultipartBody(const QList<HttpRequest::HttpMultiPart> &parts,
                                   QString *failure);

} // namespace dwel::network
