// The program's own translations: a count in each language's plural forms (the last-seen texts
// and the attachments limit, by the rules of each language), and the favourites chat's default
// name in all of them.
#include "format/Format.h"
#include "program/InterfaceLanguage.h"
#include "support/TestMain.h"

#include <QLocale>
#include <QTest>

namespace {

const QString kTranslations = QStringLiteral(":/translations");
// A fixed moment keeps the results independent of the clock. At 23:30 even the longest distance
// below, 22 hours and ten seconds, stays on the same UTC day, at 01:29:50.
const QDateTime kNow(QDate(2024, 3, 15), QTime(23, 30), Qt::UTC);

} // namespace

class InterfaceTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // The locale set by a load outlives the InterfaceLanguage object, so it is put back after each
    // row.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English)); }

    // Distances are given in minutes, with hours written as a multiple of 60. The numbers are
    // picked around the points where a language changes the form of the counted word.
    void countsInPluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *language, int minutes, const char *expected) {
            // The name holds both values, such as "ru, 180 min", so that a failing row can be told
            // from the others of its language.
            QTest::addRow("%s, %d min", language, minutes)
                << QString::fromLatin1(language) << minutes << QString::fromUtf8(expected);
        };
        row("en", 1 * 60, "last seen 1 hour ago");
        row("en", 5 * 60, "last seen 5 hours ago");
        row("en", 1, "last seen 1 min. ago");
        row("en", 2, "last seen 2 min. ago");
        // Russian goes by the last digits: 21 takes the form of 1 and 22 that of 3, but 12 takes
        // the form of 5.
        row("ru", 1 * 60, "был(а) в сети 1 час назад");
        row("ru", 3 * 60, "был(а) в сети 3 часа назад");
        row("ru", 5 * 60, "был(а) в сети 5 часов назад");
        row("ru", 12 * 60, "был(а) в сети 12 часов назад");
        row("ru", 21 * 60, "был(а) в сети 21 час назад");
        row("ru", 22 * 60, "был(а) в сети 22 часа назад");
        row("ru", 5, "был(а) в сети 5 мин. назад");
        // Arabic has words of their own for one and two, without a digit, then one form for 3 to
        // 10 and another from 11 on.
        row("ar", 1 * 60, "آخر ظهور منذ ساعة");
        row("ar", 2 * 60, "آخر ظهور منذ ساعتين");
        row("ar", 3 * 60, "آخر ظهور منذ 3 ساعات");
        row("ar", 10 * 60, "آخر ظهور منذ 10 ساعات");
        row("ar", 11 * 60, "آخر ظهور منذ 11 ساعة");
        row("ar", 1, "آخر ظهور منذ دقيقة");
        row("ar", 2, "آخر ظهور منذ دقيقتين");
        row("ar", 7, "آخر ظهور منذ 7 دقائق");
        row("ar", 45, "آخر ظهور منذ 45 دقيقة");
    }

    // Puts the last-seen moment the given minutes and ten seconds before kNow: 3 * 60 gives 10810
    // seconds, which must still read as 3 hours, so the spare seconds may not round the count up.
    void countsInPluralForms()
    {
        QFETCH(QString, language);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        // Has to stay in scope until the comparison is done, since the translations go with the
        // object.
        InterfaceLanguage interface(kTranslations);
        QVERIFY(interface.load(language));
        // Ten seconds more: a minute exactly is still online.
        QCOMPARE(Format::dateToOnlineAt(kNow.addSecs(-60LL * minutes - 10), kNow), expected);
    }

    // The attachments limit of the attachments popup, a count in a sentence.
    void attachmentLimitInPluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expectedStart");
        const auto row = [](const char *language, int count, const char *expected) {
            QTest::addRow("%s, %d", language, count)
                << QString::fromLatin1(language) << count << QString::fromUtf8(expected);
        };
        row("en", 1, "Only the first 1 attachment will");
        row("en", 50, "Only the first 50 attachments will");
        row("ru", 21, "Будут загружены только первые 21 вложение.");
        row("ru", 3, "Будут загружены только первые 3 вложения.");
        row("ru", 50, "Будут загружены только первые 50 вложений.");
        // Arabic writes two as a single dual word without a digit, while 10, 50 and 100 each put a
        // different form of the word after the number.
        row("ar", 2, "سيتم رفع أول مرفقين فقط");
        row("ar", 10, "سيتم رفع أول 10 مرفقات فقط");
        row("ar", 50, "سيتم رفع أول 50 مرفقًا فقط");
        row("ar", 100, "سيتم رفع أول 100 مرفق فقط");
    }

    void attachmentLimitInPluralForms()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, expectedStart);
        InterfaceLanguage interface(kTranslations);
        QVERIFY(interface.load(language));
        // The count selects the plural form and also replaces %n in the text.
        const QString text = qtTrId("AttachmentsWarning.TooManyAttachments.Hint", count);
        // Only the start is compared, far enough to include the counted word; the sentence may go
        // on after it.
        QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
    }

    void favouritesDefaultInEveryLanguage()
    {
        // The list comparison fixes the order as well: English, Russian, Arabic.
        QCOMPARE(InterfaceLanguage::translations(kTranslations, QStringLiteral("Chat.Favorite")),
                 (QStringList {QStringLiteral("Favorites"), QStringLiteral("Избранное"),
                               QStringLiteral("المفضلة")}));
        // An unknown id gives an empty list here, not the id itself as qtTrId would.
        QCOMPARE(InterfaceLanguage::translations(kTranslations, QStringLiteral("Test.NoSuchId")),
                 QStringList());
    }
};

VORLANE_GUI_TEST_MAIN(InterfaceTextsTest)

#include "InterfaceTextsTest.moc"
