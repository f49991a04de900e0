#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace dwel::network {

// The client identification headers every request of HttpRequestManager carries, in the
// order they are set. The app locale is the process-wide default locale at the time of
// the call (the interface language once the application has loaded it).
QList<QPair<QByteArray, QByteArray>> clientIdentificationHeaders();

} // namespace dwel::network
