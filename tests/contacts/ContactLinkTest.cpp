// The contact link format: the bytes other clients read, the forms a link may take, the malformed
// links that must give no card, which short links may be looked up at all, and the check of a
// clicked link that answers without blocking.
#include "contacts/ContactLink.h"
#include "contacts/ContactManager.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QTest>

using namespace vorlane;

namespace {

// Base64 of SHA-256("vorlane") in both alphabets.
const QString kHash = QStringLiteral("Kkbw4NdyKnX7lfEIxfm/9UV3ewUxgPgtg1Vo6xzbPPM=");
// The same digest in the URL-safe alphabet. It holds a single character that differs between the
// two, '/' against '_', and reading a card gives back this form whichever one the link was written
// with.
const QString kHashUrl = QStringLiteral("Kkbw4NdyKnX7lfEIxfm_9UV3ewUxgPgtg1Vo6xzbPPM=");
const QString kBare = QStringLiteral("tavrel://importContact?contact=");
// The bare link is nested as it stands: its own '?' and '=' are not percent-encoded after "to=".
// It is built from kBare, so kBare has to be defined above it, as constants in one file are
// initialised in order.
const QString kFull = QStringLiteral("https://vorlane.invalid:443/redirect?to=") + kBare;

// Cards written by Python's json.dumps(separators=(",", ":"), ensure_ascii=False) and
// base64.urlsafe_b64encode.
const QString kCardAnn = QStringLiteral(
    "eyJmaW5nIjoiS2tidzROZHlLblg3bGZFSXhmbV85VVYzZXdVeGdQZ3RnMVZvNnh6YlBQTT0iLCJuYW1lIjoiQW5uIExl"
    "ZSIsIm9yZyI6IkFjbWUgJiBDbyIsInBvc3QiOiJDVE8ifQ==");
// The length of this card needs no padding, while the other two end in "==" and "=", so the three
// cards together cover each padding a Base64 text can have.
const QString kCardEmpty = QStringLiteral(
    "eyJmaW5nIjoiS2tidzROZHlLblg3bGZFSXhmbV85VVYzZXdVeGdQZ3RnMVZvNnh6YlBQTT0iLCJuYW1lIjoiIiwib3Jn"
    "IjoiIiwicG9zdCI6IiJ9");
// Of the three cards this one alone contains '_', which is why the row for the standard alphabet
// is made from it. It has no '-', so swapping '_' for '/' is enough to turn it into the other
// alphabet.
const QString kCardUnicode = QStringLiteral(
    "eyJmaW5nIjoiS2tidzROZHlLblg3bGZFSXhmbV85VVYzZXdVeGdQZ3RnMVZvNnh6YlBQTT0iLCJuYW1lIjoiWm_DqyDi"
    "nJMiLCJvcmciOiLDmCIsInBvc3QiOiJhL2I_Yz1kIn0=");

// Encodes the bytes unchecked, so a row can wrap text that is no JSON or a card with a missing
// key. The padding is kept, as in the cards above.
QString cardOf(const QByteArray &json)
{
    return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding));
}

// What one link gave at each stage. contactUrl and json are kept apart because the address and the
// card are judged independently: a good address may carry an unreadable card, and a readable card
// may sit under a wrong address.
struct Read
{
    bool unwrapped = false;
    bool contactUrl = false;
    bool json = false;
    ContactImportCard card;
    int lookups = 0;
};

// Takes a link through unwrap, isContactUrl and readCard in turn. The lookup counts its calls and
// answers with an empty text, so a link that depends on a lookup ends with unwrapped false and
// lookups 1, while a link read locally leaves lookups at 0.
Read readLink(const QString &link)
{
    Read read;
    QUrl url;
    read.unwrapped = ContactLink::unwrap(
        link,
        [&read](const QString &) {
            ++read.lookups;
            return QString();
        },
        &url);
    // Without an unwrapped URL there is nothing to judge: both flags stay false and the card keeps
    // its defaults.
    if (!read.unwrapped)
        return read;
    read.contactUrl = ContactLink::isContactUrl(url);
    // The card is read even if the address was refused, so the rows can show that readCard does
    // not look at scheme or host. CardResult::Read means that the JSON was read, not that its key
    // hash is usable; a card without a hash gives it too.
    read.json = ContactLink::readCard(url, &read.card) == ContactLink::CardResult::Read;
    return read;
}

} // namespace

// Lookups are lambdas throughout, so no test waits for a server, and a test can count the calls or
// choose the moment of the answer.
class ContactLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void writesTheBytesOtherClientsRead_data()
    {
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("card");
        QTest::newRow("standard alphabet") << kHash << "Ann Lee"
                                           << "Acme & Co"
                                           << "CTO" << kCardAnn;
        // Expects the very card of the row above: the fingerprint is brought to the URL-safe form
        // before it goes into the JSON, so both spellings of one key give byte-identical links.
        QTest::newRow("URL-safe alphabet") << kHashUrl << "Ann Lee"
                                           << "Acme & Co"
                                           << "CTO" << kCardAnn;
        QTest::newRow("empty texts keep their keys") << kHash << ""
                                                     << ""
                                                     << "" << kCardEmpty;
        // The name has a character outside Latin-1, which would be lost if the JSON were not
        // encoded as UTF-8. The position holds '/', '?' and '=', which would break the query if
        // they were not hidden inside the Base64 text.
        QTest::newRow("UTF-8 and URL characters")
            << kHash << QStringLiteral("Zo\u00eb \u2713") << QStringLiteral("\u00d8") << "a/b?c=d"
            << kCardUnicode;
    }

    void writesTheBytesOtherClientsRead()
    {
        QFETCH(QString, fingerprint);
        QFETCH(QString, name);
        QFETCH(QString, organization);
        QFETCH(QString, position);
        QFETCH(QString, card);
        const QString link = ContactLink::generate(fingerprint, name, organization, position);
        QCOMPARE(link, kFull + card);
        QCOMPARE(ContactManager::generateContactLink(fingerprint, name, organization, position),
                 link);

        // And back, in all three forms, without a lookup.
        for (const QString &form : {link, kBare + card, QString(kBare + card).toUpper()}) {
            // The upper-cased entry of the list serves as a marker. Upper-casing the whole link
            // would ruin the card, since Base64 depends on case, so it is swapped for a link with
            // capitals in the scheme and host only.
            const Read read
                = readLink(form == QString(kBare + card).toUpper()
                               ? QStringLiteral("TAVREL://IMPORTCONTACT?contact=") + card
                               : form);
            QVERIFY(read.contactUrl);
            QVERIFY(read.json);
            // The first form is an https link, yet its redirect address is recognised and taken
            // apart locally, so generated links open without a request.
            QCOMPARE(read.lookups, 0);
            QCOMPARE(read.card.pkHash, kHashUrl.toLatin1());
            QCOMPARE(read.card.name, name);
            QCOMPARE(read.card.organization, organization);
            QCOMPARE(read.card.position, position);
            QCOMPARE(read.card.lastSeen, 0);
        }
    }

    void readsMalformedLinksAsNoCard_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("contactUrl");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("pkHash");
        QTest::addColumn<int>("lookups");
        const QByteArray noFing = R"({"name":"Ann","org":"","post":""})";
        // Four Base64 characters carry 4 * 6 = 24 bits, so "AAAA" decodes to three bytes where a
        // key hash has 32. It is well-formed Base64 and gets past the JSON stage.
        const QByteArray shortFing = R"({"fing":"AAAA","name":"Ann","org":"","post":""})";
        QTest::newRow("card not Base64")
            << kBare + QStringLiteral("!!!*") << true << false << "" << 0;
        // The Base64 is fine here and decodes to "hello"; it is the JSON stage that fails, unlike
        // in the row above.
        QTest::newRow("card not JSON") << kBare + cardOf("hello") << true << false << "" << 0;
        // The address alone decides contactUrl, so a link without the contact parameter still
        // counts as a contact link, but one whose card cannot be read.
        QTest::newRow("no card") << QStringLiteral("tavrel://importContact") << true << false << ""
                                 << 0;
        QTest::newRow("no fing") << kBare + cardOf(noFing) << true << true << "" << 0;
        QTest::newRow("fing of three bytes")
            << kBare + cardOf(shortFing) << true << true << "AAAA" << 0;
        QTest::newRow("card in the standard alphabet")
            << kBare + QString(kCardUnicode).replace(QLatin1Char('_'), QLatin1Char('/')) << true
            << true << kHashUrl << 0;
        // The card reads well in this row and the next although the address is wrong. A readable
        // card is therefore no proof of a contact link: isContactUrl has to be asked as well.
        QTest::newRow("other scheme word")
            << QStringLiteral("other://importContact?contact=") + kCardAnn << false << true
            << kHashUrl << 0;
        QTest::newRow("other host") << QStringLiteral("tavrel://somewhere?contact=") + kCardAnn
                                    << false << true << kHashUrl << 0;
        // The redirect address is accepted with plain http and without the port too, although
        // generate writes https with :443.
        QTest::newRow("http redirect address")
            << QStringLiteral("http://vorlane.invalid/redirect?to=") + kBare + kCardAnn << true
            << true << kHashUrl << 0;
        // On another host the redirect is not followed, so the link itself is judged: it has the
        // wrong address and no contact parameter of its own. Being plain http, it is not looked up
        // either.
        QTest::newRow("http elsewhere")
            << QStringLiteral("http://example.invalid/redirect?to=") + kBare + kCardAnn << false
            << false << "" << 0;
        QTest::newRow("bare key hash") << kHash << false << false << "" << 0;
    }

    void readsMalformedLinksAsNoCard()
    {
        QFETCH(QString, link);
        QFETCH(bool, contactUrl);
        QFETCH(bool, json);
        QFETCH(QString, pkHash);
        QFETCH(int, lookups);
        const Read read = readLink(link);
        // Unwrapping succeeds in each row, as a malformed link is passed on unchanged for the
        // later stages to refuse. It fails when a needed lookup brings nothing, as the next test
        // shows.
        QVERIFY(read.unwrapped);
        QCOMPARE(read.contactUrl, contactUrl);
        QCOMPARE(read.json, json);
        QCOMPARE(QString::fromLatin1(read.card.pkHash), pkHash);
        QCOMPARE(read.lookups, lookups);
        // The last gate before a card is used. The three-byte hash came through readCard
        // untouched, and it is validatePkHash that turns it down, together with the empty hash of
        // the unreadable cards.
        QCOMPARE(ContactManager::validatePkHash(QString::fromLatin1(read.card.pkHash)),
                 pkHash == kHashUrl);
    }

    void looksUpOtherHttpsLinksOnly()
    {
        // "/Redirect" is not the redirect path: as an https link it is a candidate short link.
        Read read
            = readLink(QStringLiteral("https://vorlane.invalid/Redirect?to=") + kBare + kCardAnn);
        QVERIFY(!read.unwrapped);
        QCOMPARE(read.lookups, 1);
        // A short link must redirect straight to the bare link.
        QUrl url;
        // One hop is followed and no more. The lookup answers with the redirect form, which unwrap
        // hands back as the result without taking it apart, so unwrap succeeds but isContactUrl
        // says no. The second lookup answers with the bare form and passes.
        QVERIFY(ContactLink::unwrap(
            QStringLiteral("https://l.vorlane.invalid/abc"),
            [](const QString &) { return kFull + kCardAnn; }, &url));
        QVERIFY(!ContactLink::isContactUrl(url));
        QVERIFY(ContactLink::unwrap(
            QStringLiteral("https://l.vorlane.invalid/abc"),
            [](const QString &) { return kBare + kCardAnn; }, &url));
        QVERIFY(ContactLink::isContactUrl(url));
    }

    // A link is looked up if it is https, its host equals a listed one, its port is absent or 443,
    // and it has no user name. The host is compared whole, so a listed name followed by a further
    // label is refused, while capitals do not matter.
    void resolvesTheServiceHostsOnly_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("asked");
        QTest::newRow("short-link host") << "https://l.vorlane.invalid/abc" << true;
        QTest::newRow("service host") << "https://vorlane.invalid/l/abc" << true;
        QTest::newRow("explicit port 443") << "https://l.vorlane.invalid:443/abc" << true;
        QTest::newRow("host in capitals") << "https://L.VORLANE.INVALID/abc" << true;
        QTest::newRow("plain http") << "http://l.vorlane.invalid/abc" << false;
        QTest::newRow("stranger's host") << "https://example.invalid/abc" << false;
        QTest::newRow("suffix of a stranger's host")
            << "https://l.vorlane.invalid.example/abc" << false;
        QTest::newRow("credentials") << "https://user:pw@l.vorlane.invalid/abc" << false;
        QTest::newRow("other port") << "https://l.vorlane.invalid:8443/abc" << false;
        QTest::newRow("not a URL") << "https://l.vorlane invalid/abc" << false;
    }

    void resolvesTheServiceHostsOnly()
    {
        QFETCH(QString, link);
        QFETCH(bool, asked);
        int lookups = 0;
        ShortLinkResolver resolver(
            ShortLinkResolver::builtInHosts(), [&lookups](const QString &, int timeoutMs) {
                ++lookups;
                // The link is answered only if the resolver passes on its own time limit. Any
                // other value gives an empty text and fails the rows that expect an answer.
                return timeoutMs == ShortLinkResolver::kTimeoutMs ? kBare + kCardAnn : QString();
            });
        QCOMPARE(resolver.resolve(link).isEmpty(), !asked);
        QCOMPARE(lookups, asked ? 1 : 0);
    }

    void refusesANestedLookup()
    {
        int lookups = 0;
        // Starts with a text that no lookup returns, so the empty answer checked at the end must
        // come from the refused call and not from a call that was never made.
        QString inner = QStringLiteral("not asked");
        // The lambda needs the resolver that is being constructed with it, so it goes through this
        // pointer, which is set before the first resolve.
        ShortLinkResolver *self = nullptr;
        ShortLinkResolver resolver(
            {QStringLiteral("l.vorlane.invalid")}, [&](const QString &, int) {
                ++lookups;
                // A second lookup while this one waits in its event loop.
                inner = self->resolve(QStringLiteral("https://l.vorlane.invalid/other"));
                return kBare + kCardAnn;
            });
        self = &resolver;
        QCOMPARE(resolver.resolve(QStringLiteral("https://l.vorlane.invalid/abc")),
                 kBare + kCardAnn);
        // The inner call came back empty without reaching the lambda; otherwise the count would be
        // 2 here, and the lambda would call itself without end.
        QCOMPARE(lookups, 1);
        QCOMPARE(inner, QString());
        // The guard is released afterwards.
        resolver.resolve(QStringLiteral("https://l.vorlane.invalid/abc"));
        QCOMPARE(lookups, 2);
    }

    // The check answers at once unless it must look a short link up; a lookup answers later, and
    // not at all once the asking object is gone.
    void checksWithoutBlocking_data()
    {
        // target is what the lookup answers and is left empty where none is expected. contact says
        // whether the answer should be a contact link; otherwise an empty URL is expected.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("looksUp");
        QTest::addColumn<bool>("contact");
        QTest::newRow("redirect address") << kFull + kCardAnn << "" << false << true;
        QTest::newRow("bare link") << kBare + kCardAnn << "" << false << true;
        QTest::newRow("stranger's https link") << "https://example.invalid/x"
                                               << "" << false << false;
        QTest::newRow("web link to the service") << "http://l.vorlane.invalid/abc"
                                                 << "" << false << false;
        QTest::newRow("mail address") << "mailto:ann@example.invalid"
                                      << "" << false << false;
        QTest::newRow("short link to a card")
            << "https://l.vorlane.invalid/abc" << kBare + kCardAnn << true << true;
        QTest::newRow("short link elsewhere") << "https://l.vorlane.invalid/abc"
                                              << "https://example.invalid/" << true << false;
        QTest::newRow("short link without target") << "https://l.vorlane.invalid/abc"
                                                   << "" << true << false;
    }

    void checksWithoutBlocking()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, looksUp);
        QFETCH(bool, contact);
        QList<ShortLinkResolver::Done> pending;
        // The blocking lookup returns an empty text, so a target can come only through the second,
        // asynchronous one. That one stores its callback, and the test decides when the answer
        // arrives.
        ShortLinkResolver resolver(
            ShortLinkResolver::builtInHosts(), [](const QString &, int) { return QString(); },
            [&pending](const QString &, int timeoutMs, QObject *, ShortLinkResolver::Done done) {
                // A failing comparison returns from the lambda before the callback is stored, so
                // the size check below fails as well.
                QCOMPARE(timeoutMs, ShortLinkResolver::kTimeoutMs);
                pending << done;
            });
        QObject context;
        QList<QUrl> answers;
        ContactLink::check(link, resolver, &context,
                           [&answers](const QUrl &url) { answers << url; });
        QCOMPARE(pending.size(), looksUp ? 1 : 0);
        if (looksUp) {
            QVERIFY(answers.isEmpty());
            // Taking the callback out of the list leaves it empty, so the loop at the end calls
            // nothing but the lookup started for the deleted object.
            pending.takeFirst()(target);
        }
        // The caller hears exactly once in each row, also when the link is no contact link or the
        // lookup found no target; it can rely on that to go on with the click.
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().isEmpty(), !contact);
        if (contact)
            QVERIFY(ContactLink::isContactUrl(answers.first()));

        // Asked again from an object that is gone before the lookup answers.
        auto *gone = new QObject;
        answers.clear();
        ContactLink::check(link, resolver, gone, [&answers](const QUrl &url) { answers << url; });
        delete gone;
        for (const ShortLinkResolver::Done &done : std::as_const(pending))
            done(target);
        // The stored callback is called although the object is gone, because the fake lookup
        // ignores the context it is given. Dropping the answer is therefore up to the code behind
        // check. Without a lookup the answer came before the delete, hence 1.
        QCOMPARE(answers.size(), looksUp ? 0 : 1);
    }
};

VORLANE_GUI_TEST_MAIN(ContactLinkTest)
#include "ContactLinkTest.moc"
