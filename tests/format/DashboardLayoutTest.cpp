#include "format/DashboardLayout.h"

#include "support/TestMain.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace {

// The cards in a short form: "news(url)", "row[friend_requests,ad(title|url)]".
QString outline(const QVariant &cards)
{
    QStringList parts;
    for (const QVariant &value : cards.toList()) {
        const QVariantMap card = value.toMap();
        const QString name = card.value(QStringLiteral("card")).toString();
        if (name == QLatin1String("news")) {
            parts.append(
                QStringLiteral("news(%1)").arg(card.value(QStringLiteral("url")).toString()));
        } else if (name == QLatin1String("row")) {
            parts.append(
                QStringLiteral("row[%1]").arg(outline(card.value(QStringLiteral("items")))));
        } else if (name == QLatin1String("ad")) {
            parts.append(QStringLiteral("ad(%1|%2)")
                             .arg(card.value(QStringLiteral("title")).toString(),
                                  card.value(QStringLiteral("url")).toString()));
        } else {
            parts.append(name);
        }
    }
    return parts.join(u',');
}

} // namespace

class DashboardLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCards_data();
    void readsTheCards();
    void keepsNothingFromTextThatIsNoLayout_data();
    void keepsNothingFromTextThatIsNoLayout();
    void opensOnlyWebAddresses_data();
    void opensOnlyWebAddresses();
};

void DashboardLayoutTest::readsTheCards_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("cards");
    const QString news = DashboardLayout().newsAddress();
    QTest::newRow("every kind")
        << uR"x([{"id":"my_contact"},{"id":"horizontal_grid","items":[{"id":"friend_requests"},
               {"id":"friend_invite"}]},{"id":"support"},{"id":"news",
               "external_url":"https://news.example/today"},{"id":"ads","items":[{"id":"vpn",
               "title":"Fast VPN","external_url":"http://ads.example/vpn"}]},{"id":"donate"}])x"_s
        << u"my_contact,row[friend_requests,friend_invite],support,news(https://news.example/today),row[ad(Fast VPN|http://ads.example/vpn)],donate"_s;
    QTest::newRow("order kept") << uR"x([{"id":"donate"},{"id":"support"},{"id":"my_contact"}])x"_s
                                << u"donate,support,my_contact"_s;
    QTest::newRow("unknown ids and items")
        << uR"x([{"id":"weather"},{"id":"My_Contact"},{"id":"support"},{"id":"horizontal_grid",
               "items":[{"id":"vpn"},{"id":"friend_invite"},{"id":"clock"}]},{"id":"ads",
               "items":[{"id":"friend_requests"},{"id":"vpn","title":"A"}]}])x"_s
        << u"support,row[friend_invite],row[ad(A|)]"_s;
    QTest::newRow("entries that are no object")
        << uR"x([1,"support",null,[],{"id":"support"}])x"_s << u"support"_s;
    QTest::newRow("rows without cards")
        << uR"x([{"id":"horizontal_grid"},{"id":"horizontal_grid","items":[]},{"id":"ads",
               "items":{"id":"vpn"}},{"id":"my_contact"}])x"_s
        << u"my_contact"_s;
    QTest::newRow("news without a web address")
        << uR"x([{"id":"news"},{"id":"news","external_url":"javascript:alert(1)"}])x"_s
        << QStringLiteral("news(%1),news(%1)").arg(news);
    QTest::newRow("ad without a web address")
        << uR"x([{"id":"ads","items":[{"id":"vpn","title":"<b>x</b>","external_url":"file:///etc/passwd"}]}])x"_s
        << u"row[ad(<b>x</b>|)]"_s;
    QTest::newRow("empty layout") << u"[]"_s << u""_s;
}

void DashboardLayoutTest::readsTheCards()
{
    QFETCH(QString, layout);
    QFETCH(QString, cards);
    QVERIFY(QJsonDocument::fromJson(layout.toUtf8()).isArray());
    const QVariant read = DashboardLayout().cards(layout);
    QVERIFY(read.isValid());
    QCOMPARE(outline(read), cards);
}

void DashboardLayoutTest::keepsNothingFromTextThatIsNoLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("empty") << u""_s;
    QTest::newRow("object") << uR"x({"id":"support"})x"_s;
    QTest::newRow("broken") << uR"x([{"id":"support"})x"_s;
    QTest::newRow("text") << u"support"_s;
}

// Text that is no array gives no card list at all, so the page keeps the cards it shows; only
// a layout that came and is broken is worth a warning.
void DashboardLayoutTest::keepsNothingFromTextThatIsNoLayout()
{
    QFETCH(QString, layout);
    if (!layout.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^cards The layout is no JSON array")));
    QVERIFY(!DashboardLayout().cards(layout).isValid());
}

void DashboardLayoutTest::opensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << u"https://vorlane.invalid/feed"_s << true;
    QTest::newRow("http with port and query") << u"http://example.org:8080/a?b=c#d"_s << true;
    QTest::newRow("file") << u"file:///home/user/.ssh/id_rsa"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("data") << u"data:text/html,<script>1</script>"_s << false;
    QTest::newRow("no host") << u"https:///path"_s << false;
    QTest::newRow("relative") << u"//example.org/x"_s << false;
    QTest::newRow("other scheme") << u"ftp://example.org/file"_s << false;
    QTest::newRow("upper case scheme") << u"HTTPS://example.org/"_s << true;
    QTest::newRow("blank") << u""_s << false;
    QTest::newRow("spaces in host") << u"https://exa mple.org/"_s << false;
}

void DashboardLayoutTest::opensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(DashboardLayout::isWebAddress(address), opens);
}

VORLANE_TEST_MAIN(DashboardLayoutTest)
#include "DashboardLayoutTest.moc"
