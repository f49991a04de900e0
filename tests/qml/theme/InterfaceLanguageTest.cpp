// The language switch on small translation files of its own (fixtures/): the English file
// under every language, the locale and the layout direction that come with each.
#include "program/InterfaceLanguage.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTest>

namespace {

// A path in Qt's compiled-in resources, so the texts do not depend on the program's own
// translations.
const QString kFixtures = QStringLiteral(":/fixture_translations");

} // namespace

// Loading a language changes state of the whole process: the installed translations, the default
// locale and the layout direction. The tests therefore build their own InterfaceLanguage in local
// scope, and its translations go when it does.
class InterfaceLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row; without it the locale of one
    // row would carry over into the next.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English)); }

    // The englishOnly column is the same in each row: Russian has that text unfinished and Arabic
    // lacks it, and either way the English one has to show.
    void layersTheChosenLanguageOverEnglish_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("englishOnly");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("en") << "en"
                            << "In both"
                            << "English only" << Qt::LeftToRight;
        QTest::newRow("ru, unfinished text") << "ru"
                                             << "В обоих"
                                             << "English only" << Qt::LeftToRight;
        QTest::newRow("ar, missing id") << "ar"
                                        << "في كليهما"
                                        << "English only" << Qt::RightToLeft;
    }

    void layersTheChosenLanguageOverEnglish()
    {
        QFETCH(QString, language);
        QFETCH(QString, both);
        QFETCH(QString, englishOnly);
        QFETCH(Qt::LayoutDirection, direction);
        InterfaceLanguage interface(kFixtures);
        QVERIFY(interface.load(language));
        QCOMPARE(qtTrId("Fixture.Both"), both);
        QCOMPARE(qtTrId("Fixture.EnglishOnly"), englishOnly);
        // qtTrId gives back the id itself when no installed translation has it.
        QCOMPARE(qtTrId("Fixture.Nowhere"), QStringLiteral("Fixture.Nowhere"));
        // A locale name can carry a territory too, as in ru_RU, so only the two letters of the
        // language are compared.
        QCOMPARE(QLocale().name().left(2), language);
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
    }

    // Switching on takes the previous language off: nothing of it shows through.
    void switchesBackAndForth()
    {
        // One object goes through all five loads, so each has to undo the one before. The
        // direction must turn back to left-to-right both from Arabic to Russian and from Arabic to
        // English.
        InterfaceLanguage interface(kFixtures);
        QVERIFY(interface.load(QStringLiteral("ar")));
        QVERIFY(interface.load(QStringLiteral("ru")));
        QCOMPARE(qtTrId("Fixture.Both"), QStringLiteral("В обоих"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(interface.load(QStringLiteral("en")));
        QCOMPARE(qtTrId("Fixture.Both"), QStringLiteral("In both"));
        QVERIFY(interface.load(QStringLiteral("ar")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(interface.load(QStringLiteral("en")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // A code has to match exactly: "ru" loads, while "RU" and "ru_RU" do not.
    void refusesOtherLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("another code") << "de";
        QTest::newRow("upper case") << "RU";
        QTest::newRow("a full locale name") << "ru_RU";
        QTest::newRow("empty") << "";
    }

    void refusesOtherLanguages()
    {
        QFETCH(QString, language);
        InterfaceLanguage interface(kFixtures);
        // Russian goes first so that a refusal that changes nothing can be told from one that
        // falls back to English.
        QVERIFY(interface.load(QStringLiteral("ru")));
        QVERIFY(!interface.load(language));
        QCOMPARE(qtTrId("Fixture.Both"), QStringLiteral("В обоих"));
        QCOMPARE(QLocale().name().left(2), QStringLiteral("ru"));
    }

    // Gone with its object, the translation no longer answers.
    void uninstallsWhenDestroyed()
    {
        {
            InterfaceLanguage interface(kFixtures);
            QVERIFY(interface.load(QStringLiteral("ru")));
        }
        // The id comes back rather than "In both", which shows that the English layer is gone
        // along with the Russian one.
        QCOMPARE(qtTrId("Fixture.Both"), QStringLiteral("Fixture.Both"));
    }
};

VORLANE_GUI_TEST_MAIN(InterfaceLanguageTest)

#include "InterfaceLanguageTest.moc"
