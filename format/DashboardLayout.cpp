/*
 * Turns the account's layout text into a list of card maps for the interface. cards() parses the
 * JSON array and maps the entries in order, leaving the contents of a row to rowItems(). Addresses
 * taken from the layout pass isWebAddress() before they reach a card, and cards() keeps nothing
 * between calls.
 */
#include "format/DashboardLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcDashboardLayout, "dashboard_layout")

namespace {

const QString kCard = QStringLiteral("card");
const QString kUrl = QStringLiteral("url");

QVariantMap card(const QString &name)
{
    return {{kCard, name}};
}

// A missing or non-string "external_url" becomes an empty string, which isWebAddress() rejects
// like a bad address. The callers treat the empty result differently: a news card falls back to
// newsAddress(), an ad keeps the empty url.
QString webAddressOf(const QJsonObject &entry)
{
    const QString address = entry.value(QStringLiteral("external_url")).toString();
    return DashboardLayout::isWebAddress(address) ? address : QString();
}

// The cards of a row's items that the row's kind takes.
QVariantList rowItems(const QJsonObject &entry, bool ads)
{
    QVariantList items;
    const QJsonArray subEntries = entry.value(QStringLiteral("items")).toArray();
    qCDebug(lcDashboardLayout) << (ads ? "parseAds items:" : "parseHGrid items:")
                               << subEntries.size();
    for (const QJsonValue &value : subEntries) {
        const QJsonObject item = value.toObject();
        const QString id = item.value(QStringLiteral("id")).toString();
        // The kind of row is tested together with the id, so a "vpn" item in a "horizontal_grid"
        // and a "friend_invite" item in "ads" are both dropped.
        if (ads && id == QLatin1String("vpn")) {
            QVariantMap ad = card(QStringLiteral("ad"));
            ad.insert(QStringLiteral("title"), item.value(QStringLiteral("title")).toString());
            ad.insert(kUrl, webAddressOf(item));
            items.append(ad);
        } else if (!ads
                   && (id == QLatin1String("friend_requests")
                       || id == QLatin1String("friend_invite"))) {
            items.append(card(id));
        }
    }
    return items;
}

} // namespace

DashboardLayout *DashboardLayout::instance()
{
    // Created on the first call and not deleted here, so the pointer stays usable until the
    // program ends.
    static DashboardLayout *layout = new DashboardLayout();
    return layout;
}

QString DashboardLayout::newsAddress() const
{
    // Adjacent literals are joined at compile time, so VORLANE_WEB_SITE must expand to a string
    // literal; one ending in a slash would give a double slash.
    return QStringLiteral(VORLANE_WEB_SITE "/feed");
}

QString DashboardLayout::donationAddress() const
{
    return QStringLiteral(VORLANE_WEB_SITE "/donate");
}

QVariant DashboardLayout::cards(const QString &layout) const
{
    // An account that has not received its layout yet keeps none.
    if (layout.isEmpty())
        return QVariant();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(layout.toUtf8(), &error);
    // False both for text that fails to parse, which yields a null document, and for valid JSON of
    // another shape such as {}; in the second case the logged error string reports no error.
    if (!document.isArray()) {
        qCWarning(lcDashboardLayout) << "cards"
                                     << "The layout is no JSON array:" << error.errorString();
        return QVariant();
    }
    QVariantList cards;
    const QJsonArray entries = document.array();
    for (const QJsonValue &value : entries) {
        // toObject() gives an empty object for a value that is none, so its id is empty and
        // matches no branch.
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        qCDebug(lcDashboardLayout) << id;
        if (id == QLatin1String("my_contact") || id == QLatin1String("support")
            || id == QLatin1String("donate")) {
            cards.append(card(id));
        } else if (id == QLatin1String("news")) {
            QVariantMap news = card(id);
            const QString address = webAddressOf(entry);
            news.insert(kUrl, address.isEmpty() ? newsAddress() : address);
            cards.append(news);
        } else if (id == QLatin1String("horizontal_grid") || id == QLatin1String("ads")) {
            const QVariantList items = rowItems(entry, id == QLatin1String("ads"));
            // A row whose items were all dropped is skipped, so each "row" card has at least one
            // item.
            if (!items.isEmpty())
                cards.append(
                    QVariantMap {{kCard, QStringLiteral("row")}, {QStringLiteral("items"), items}});
        }
    }
    // The text "[]" gives a valid, empty list here, which a caller can tell from the invalid
    // QVariant returned above.
    return cards;
}

bool DashboardLayout::isWebAddress(const QString &address)
{
    // QUrl lower-cases the scheme, so "HTTPS" passes the comparison too. The host test is needed
    // because a URL with a scheme and a path but no host can still be valid.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}
