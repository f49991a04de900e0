#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace vorlane {

// Tells, without blocking, whether a link from a message stands for a contact link. The contact
// manager answers it; the interface asks through this seam, so its tests answer in their own way.
class LinkChecker
{
public:
    // The contact URL the link stands for, or an empty URL for any other link.
    using Answer = std::function<void(const QUrl &contactUrl)>;

    virtual ~LinkChecker() = default;

    // answer runs once, at once when the link needs no lookup and later when it does (a short
    // link of the service), on the calling thread; never once context is gone.
    virtual void checkLink(const QString &link, QObject *context, Answer answer) = 0;
};

} // namespace vorlane

#define VORLANE_LINK_CHECKER_IID "dwel.vorlane.LinkChecker/1.0"
Q_DECLARE_INTERFACE(vorlane::LinkChecker, VORLANE_LINK_CHECKER_IID)
