// The translation files as written in the tree (branches merge them line by line): well-formed,
// one message per id, the same ids in every language, English complete, and each translation
// with exactly the placeholders of its English text. A text with a count has the plural forms of
// each language, each with the English text's placeholders (the count "%n" may be left out, as
// Arabic does for one and two).
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Reads translation files as XML and compares each language with English, message by message.
// readFile() turns a file into messages by id and a list of problems, and the tests look at that
// list before they rely on the messages. The checking helpers return their findings as text
// instead of asserting, so the same code runs on the real files and on broken samples made in the
// tests. A message with numerus set has its texts in forms and leaves translation empty; any other
// message is the reverse.
struct Message
{
    QString source;
    QString translation;
    bool numerus = false;
    bool unfinished = false;
    QStringList forms;
};

// Plural forms by language, in Qt's numbering.
int pluralForms(const QString &language)
{
    // A language not named here gets two forms, as English does, so adding one with another number
    // needs a case here as well as a row in files_data().
    return language == QLatin1String("ar") ? 6 : language == QLatin1String("ru") ? 3 : 2;
}

// The messages are sorted by id, so the key lists of two files compare equal whatever order the
// files have them in.
struct TranslationFile
{
    QString language;
    QMap<QString, Message> messages;
    QStringList problems;
};

// Does not stop at the first problem: duplicates and missing ids are noted and reading goes on.
// Only an unreadable file or an XML error ends it early, and what was read up to an XML error is
// still returned.
TranslationFile readFile(const QString &path)
{
    TranslationFile file;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.problems.append(QStringLiteral("cannot read ") + path);
        return file;
    }
    QXmlStreamReader xml(&input);
    QString id;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("TS")) {
                file.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (xml.name() == QLatin1String("message")) {
                id = xml.attributes().value(QLatin1String("id")).toString();
                // Starts from empty fields, so that a message lacking an element does not inherit
                // the previous one's text or forms.
                message = {};
                message.numerus
                    = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                if (id.isEmpty())
                    file.problems.append(QStringLiteral("a message without an id"));
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // For a text with a count, readElementText() would raise an XML error at the first
                // child element. The element is therefore left unread, and the loop goes on to its
                // numerusform children. This relies on the numerus attribute having been read at
                // the message's start.
                message.unfinished
                    = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                // The forms of a text with a count are elements of their own.
                if (!message.numerus)
                    message.translation = xml.readElementText();
            } else if (xml.name() == QLatin1String("numerusform")) {
                message.forms.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // A message is stored only at its end tag, so one cut off by an XML error never gets
            // into the map. For a repeated id the later message replaces the earlier, which is why
            // the repeat is noted first.
            if (file.messages.contains(id))
                file.problems.append(QStringLiteral("id twice: ") + id);
            file.messages.insert(id, message);
        }
    }
    // atEnd() also turns true on an error, so a malformed file leaves the loop like a complete one
    // and only this check tells them apart.
    if (xml.hasError())
        file.problems.append(
            QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    return file;
}

QString filePath(const QString &language)
{
    return QStringLiteral(VORLANE_SOURCE_ROOT "/translations/vorlane_%1.ts").arg(language);
}

// The placeholders of a text, sorted: "%@" once per use, "%1" to "%99" by number, the count "%n".
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(@|n|\\d{1,2})"));
    QStringList found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.append(match.captured(0));
    // Sorting lets a translation reorder its placeholders: "%2 %1" equals "%1 %2". Repeats are
    // kept, so "%@ and %@" does not equal a single "%@". The order is that of strings, which is
    // enough for comparing.
    found.sort();
    return found;
}

// What is wrong with one text with a count of a file in language (English: reference).
QStringList numerusProblems(const QString &language, const Message &message,
                            const Message &reference)
{
    QStringList problems;
    // Returns at once, since the remaining checks make sense only when both sides have forms.
    if (!message.numerus || !reference.numerus)
        return {QStringLiteral("a count in one language only")};
    if (!message.source.contains(QLatin1String("%n")))
        problems.append(QStringLiteral("no count %n in the English text"));
    if (message.forms.size() != pluralForms(language))
        problems.append(QStringLiteral("%1 plural forms, not %2")
                            .arg(message.forms.size())
                            .arg(pluralForms(language)));
    // The count is taken out here and from each form below, so a form may drop "%n" but no other
    // placeholder. For the source "%n of %1", "%1" is wanted in each form.
    QStringList wanted = placeholders(message.source);
    wanted.removeAll(QStringLiteral("%n"));
    for (const QString &form : message.forms) {
        // An empty form in another language means not translated yet and is accepted, though it
        // still counts towards the number of forms.
        if (form.isEmpty()) {
            if (language == QLatin1String("en"))
                problems.append(QStringLiteral("an English form missing"));
            continue;
        }
        QStringList found = placeholders(form);
        found.removeAll(QStringLiteral("%n"));
        // Compared without the count but reported with it: the form "%n %1" for "%n hour(s)" gives
        // "placeholders %1 %n".
        if (found != wanted)
            problems.append(QStringLiteral("placeholders ") + placeholders(form).join(u' '));
    }
    if (language == QLatin1String("en") && message.unfinished)
        problems.append(QStringLiteral("English forms not written yet"));
    return problems;
}

} // namespace

// The first two tests read the files in the tree; the others feed the helpers made-up input, to
// show that they report what they should and accept what is right.
class TranslationFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
        QTest::newRow("ar") << "ar";
    }

    void files()
    {
        QFETCH(QString, language);
        // Only the tested language's problems are looked at below, so faults in reading the
        // English file show up in the "en" row, where English is compared with itself.
        const TranslationFile english = readFile(filePath(QStringLiteral("en")));
        const TranslationFile file = readFile(filePath(language));
        QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(u'\n')));
        QCOMPARE(file.language, language);
        QVERIFY(!file.messages.isEmpty());
        // Ends the test when the ids differ, so the loop below finds a reference for each message.
        QCOMPARE(file.messages.keys(), english.messages.keys());
        QStringList mismatched;
        for (auto it = file.messages.cbegin(); it != file.messages.cend(); ++it) {
            const Message &message = it.value();
            const Message reference = english.messages.value(it.key());
            // Each file carries its own copy of the English source, and a copy that was not
            // updated with the others shows here.
            if (message.source != reference.source)
                mismatched.append(it.key() + QStringLiteral(": another English source"));
            // Either flag is enough, so that a count in just one of the two files reaches
            // numerusProblems() and is reported.
            if (message.numerus || reference.numerus) {
                for (const QString &problem : numerusProblems(language, message, reference))
                    mismatched.append(it.key() + QStringLiteral(": ") + problem);
                continue;
            }
            // English has to repeat its source word for word; in the other languages an empty
            // translation passes here and below as not translated yet.
            if (language == QLatin1String("en")
                && (message.source.isEmpty() || message.translation != message.source))
                mismatched.append(it.key() + QStringLiteral(": no English text"));
            if (!message.translation.isEmpty()
                && placeholders(message.translation) != placeholders(message.source))
                mismatched.append(it.key() + QStringLiteral(": placeholders ")
                                  + placeholders(message.translation).join(u' '));
        }
        QVERIFY2(mismatched.isEmpty(), qPrintable(mismatched.join(u'\n')));
    }

    // The English texts are a desktop's: a pointer clicks, nothing is tapped.
    void englishTextsSayClick()
    {
        const TranslationFile english = readFile(filePath(QStringLiteral("en")));
        // The word boundaries let "Tap" and "tapped" match but not "tape".
        static const QRegularExpression touch(QStringLiteral("\\btap(s|ped|ping)?\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (auto it = english.messages.cbegin(); it != english.messages.cend(); ++it) {
            const QStringList texts
                = it.value().numerus ? it.value().forms : QStringList {it.value().translation};
            for (const QString &text : texts)
                if (text.contains(touch))
                    found.append(it.key() + QStringLiteral(": ") + text);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The checks above on broken files: they must find what a bad merge leaves.
    void findsBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        // Leaves the TS and context elements open; each row closes them, so that its one intended
        // fault is the only one.
        const QByteArray head = "<?xml version=\"1.0\"?><TS language=\"ru\"><context><name></name>";
        // Expects only the "line" prefix that readFile() puts before an XML error, as the rest of
        // the wording is Qt's.
        QTest::newRow("unclosed message")
            << head + "<message id=\"A\"><source>a</source></context></TS>"
            << "line";
        QTest::newRow("id twice") << head
                + "<message id=\"A\"><source>a</source></message>"
                  "<message id=\"A\"><source>b</source></message></context></TS>"
                                  << "id twice: A";
        QTest::newRow("no id") << head + "<message><source>a</source></message></context></TS>"
                               << "without an id";
    }

    void findsBrokenFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QString path = QDir::temp().filePath(QStringLiteral("broken_ru.ts"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        // Closing writes out what QFile still buffers, before readFile() opens the same path.
        out.close();
        const TranslationFile file = readFile(path);
        QVERIFY2(file.problems.join(u'\n').contains(problem),
                 qPrintable(file.problems.join(u'\n')));
    }

    // The checks of a text with a count, on messages made here.
    void numerusForms_data()
    {
        // An empty problem means that the forms must pass; otherwise it is a part of the expected
        // report.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<bool>("referenceHasCount");
        QTest::addColumn<QString>("problem");
        const QString hours = QStringLiteral("%n hours");
        QTest::newRow("ru, three forms")
            << "ru"
            << QStringList {QStringLiteral("%n час"), QStringLiteral("%n часа"),
                            QStringLiteral("%n часов")}
            << false << true << "";
        // Six forms, of which the second and third, for one and two, leave out "%n" and must still
        // pass.
        QTest::newRow("ar, one and two without the count")
            << "ar" << QStringList {QStringLiteral("%n ساعة"), QStringLiteral("ساعة"),
                                    QStringLiteral("ساعتين"),  QStringLiteral("%n ساعات"),
                                    QStringLiteral("%n ساعة"), QStringLiteral("%n ساعة")}
            << false << true << "";
        QTest::newRow("ru, two forms")
            << "ru" << QStringList {hours, hours} << false << true << "2 plural forms, not 3";
        QTest::newRow("ru, another placeholder")
            << "ru" << QStringList {hours, QStringLiteral("%n %1"), hours} << false << true
            << "placeholders %1 %n";
        QTest::newRow("en, a form missing") << "en" << QStringList {hours, QStringLiteral("")}
                                            << false << true << "an English form missing";
        QTest::newRow("en, not written yet")
            << "en" << QStringList {hours, hours} << true << true << "English forms not written";
        // Has the three forms Russian needs, so the missing count in the reference is all there is
        // to report.
        QTest::newRow("a count in Russian only")
            << "ru" << QStringList {hours, hours, hours} << false << false
            << "a count in one language only";
    }

    void numerusForms()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, forms);
        QFETCH(bool, unfinished);
        QFETCH(bool, referenceHasCount);
        QFETCH(QString, problem);
        Message message;
        message.source = QStringLiteral("%n hour(s)");
        message.numerus = true;
        message.forms = forms;
        message.unfinished = unfinished;
        // Copied from the message, so the two differ in nothing but whether the reference has a
        // count.
        Message reference = message;
        reference.numerus = referenceHasCount;
        const QStringList problems = numerusProblems(language, message, reference);
        if (problem.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        else
            QVERIFY2(problems.join(u'\n').contains(problem), qPrintable(problems.join(u'\n')));
    }

    void placeholderSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QString inOrder = QStringLiteral("%@");
        QTest::newRow("in order") << "%@ and %@" << QStringList {inOrder, inOrder};
        QTest::newRow("numbered") << "%2 %1"
                                  << QStringList {QStringLiteral("%1"), QStringLiteral("%2")};
        // A percent sign with no digit, "@" or "n" right after it is ordinary text.
        QTest::newRow("none") << "100 %" << QStringList {};
        QTest::newRow("count") << "%n of %1"
                               << QStringList {QStringLiteral("%1"), QStringLiteral("%n")};
    }

    void placeholderSets()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(placeholders(text), found);
    }
};

VORLANE_TEST_MAIN(TranslationFilesTest)

#include "TranslationFilesTest.moc"
