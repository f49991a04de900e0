#pragma once

#include "contacts/ContactImportCard.h"
#include "contacts/ShortLinkResolver.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QObject;

namespace vorlane {

// The contact link a user hands out: the service's redirect address whose "to" is the bare
// scheme link "tavrel://importContact?contact=" + URL-safe Base64 (with "=") of the compact card
// JSON {"fing", "name", "org", "post"}. Other clients read the same bytes, so the form is fixed.
namespace ContactLink {

// "https://" + the service web host + ":443".
QString serviceAddress();
QString generate(const QString &fingerprint, const QString &name, const QString &organization,
                 const QString &position);

// Asks for the redirect target of a short link; the empty text when there is none.
using Resolver = std::function<QString(const QString &link)>;

// The URL a link stands for: the "to" of a redirect address, the redirect target of any other
// https link (through resolve), else the link itself. False when a short link gave no target.
bool unwrap(const QString &link, const Resolver &resolve, QUrl *url);
// Whether an unwrapped URL is a contact link ("tavrel" scheme, "importcontact" host).
bool isContactUrl(const QUrl &url);
// unwrap() and isContactUrl() without blocking: answer gets the contact URL the link stands
// for, or an empty URL. A redirect address, a bare link and any link that is no short link of
// the service answer at once; a short link answers once resolver's lookup did, unless context is
// gone by then.
void check(const QString &link, ShortLinkResolver &resolver, QObject *context,
           const std::function<void(const QUrl &contactUrl)> &answer);

enum class CardResult { Read, NotJson };
// The card of an unwrapped URL; contactText is what the "contact" item held.
CardResult readCard(const QUrl &url, ContactImportCard *card, QString *contactText = nullptr);

} // namespace ContactLink

} // namespace vorlane
