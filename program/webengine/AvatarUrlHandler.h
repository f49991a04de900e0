#pragma once

#include "calls/AvatarUrlFile.h"

#include <QWebEngineUrlSchemeHandler>

#include <functional>

namespace vorlane::calls {

// Serves the call page's avatar URLs from the files lookup names (the account's avatar store,
// which outlives the handler). GUI thread.
class AvatarUrlHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    AvatarUrlHandler(std::function<AvatarUrlFile(const QUrl &)> lookup, QObject *parent);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    const std::function<AvatarUrlFile(const QUrl &)> m_lookup;
};

} // namespace vorlane::calls
