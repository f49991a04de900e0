#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The cards of the home tab's dashboard, read from the layout text the account keeps (a JSON
// array of entries keyed by "id"), the DashboardLayout singleton of the interface. GUI thread.
class DashboardLayout : public QObject
{
    Q_OBJECT
    // The product's news and donation pages (the build setting VORLANE_WEB_SITE).
    Q_PROPERTY(QString newsAddress READ newsAddress CONSTANT)
    Q_PROPERTY(QString donationAddress READ donationAddress CONSTANT)

public:
    using QObject::QObject;

    static DashboardLayout *instance();

    QString newsAddress() const;
    QString donationAddress() const;

    // The cards top to bottom, each a map with "card": "my_contact", "support", "donate", "news"
    // (with "url": the entry's "external_url", or the news page when it gives no web address),
    // or "row" with "items", the cards side by side: "friend_requests" and "friend_invite" of a
    // "horizontal_grid", "ad" of an "ads" entry's "vpn" (with "title", and "url" empty unless
    // "external_url" is a web address). Entries and items of another id (ids are compared as
    // they are), entries that are no object and rows left without a card are left out. Invalid
    // (undefined) when the text is no JSON array: the shown cards should stay.
    Q_INVOKABLE QVariant cards(const QString &layout) const;
    // An address the dashboard may open: http or https with a host.
    Q_INVOKABLE static bool isWebAddress(const QString &address);
};
