// The translation files as written in the tree (branches merge them line by line): well-formed,
// one message per id, the same ids in every language, English complete, and each translation
// with exactly the placeholders of its English text.
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Message
{
    QString source;
    QString translation;
};

struct TranslationFile
{
    QString language;
    QMap<QString, Message> messages;
    QStringList problems;
};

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
                message = {};
                if (id.isEmpty())
                    file.problems.append(QStringLiteral("a message without an id"));
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (file.messages.contains(id))
                file.problems.append(QStringLiteral("id twice: ") + id);
            file.messages.insert(id, message);
        }
    }
    if (xml.hasError())
        file.problems.append(
            QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    return file;
}

QString filePath(const QString &language)
{
    return QStringLiteral(VORLANE_SOURCE_ROOT "/translations/vorlane_%1.ts").arg(language);
}

// The placeholders of a text, sorted: "%@" once per use, "%1" to "%99" by number.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(@|\\d{1,2})"));
    QStringList found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.append(match.captured(0));
    found.sort();
    return found;
}

} // namespace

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
        const TranslationFile english = readFile(filePath(QStringLiteral("en")));
        const TranslationFile file = readFile(filePath(language));
        QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(u'\n')));
        QCOMPARE(file.language, language);
        QVERIFY(!file.messages.isEmpty());
        QCOMPARE(file.messages.keys(), english.messages.keys());
        QStringList mismatched;
        for (auto it = file.messages.cbegin(); it != file.messages.cend(); ++it) {
            const Message &message = it.value();
            if (language == QLatin1String("en")
                && (message.source.isEmpty() || message.translation != message.source))
                mismatched.append(it.key() + QStringLiteral(": no English text"));
            if (message.source != english.messages.value(it.key()).source)
                mismatched.append(it.key() + QStringLiteral(": another English source"));
            if (!message.translation.isEmpty()
                && placeholders(message.translation) != placeholders(message.source))
                mismatched.append(it.key() + QStringLiteral(": placeholders ")
                                  + placeholders(message.translation).join(u' '));
        }
        QVERIFY2(mismatched.isEmpty(), qPrintable(mismatched.join(u'\n')));
    }

    // The checks above on broken files: they must find what a bad merge leaves.
    void findsBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        const QByteArray head = "<?xml version=\"1.0\"?><TS language=\"ru\"><context><name></name>";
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
        out.close();
        const TranslationFile file = readFile(path);
        QVERIFY2(file.problems.join(u'\n').contains(problem),
                 qPrintable(file.problems.join(u'\n')));
    }

    void placeholderSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QString inOrder = QStringLiteral("%@");
        QTest::newRow("in order") << "%@ and %@" << QStringList {inOrder, inOrder};
        QTest::newRow("numbered") << "%2 %1"
                                  << QStringList {QStringLiteral("%1"), QStringLiteral("%2")};
        QTest::newRow("none") << "100 %" << QStringList {};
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
