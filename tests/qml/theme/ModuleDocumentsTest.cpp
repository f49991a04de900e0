// What the module's documents name, collected from their text: every picture they address
// resolves to a resource, every text id has an English text, and every window of their own
// mirrors for right-to-left languages (mirroring does not cross windows).
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Reads the QML and script documents of the module's source folder as plain text and checks what
// they refer to, with regular expressions and no QML engine. documents() reads the tree afresh for
// each test, captures() pulls the names out of a text, and translatedIds() gives the set that text
// ids are looked up in. Only names written as string literals are seen, not ones put together at
// run time. A file that cannot be opened ends the program through qFatal.
const QString kModule = QStringLiteral(VORLANE_SOURCE_ROOT "/qml");

QMap<QString, QString> documents()
{
    QMap<QString, QString> texts;
    QDirIterator it(kModule, {QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        // The key is the path below the module: the extra 1 drops the slash, so
        // ".../qml/controls/A.qml" becomes "controls/A.qml". Failure messages show this key.
        texts.insert(file.fileName().mid(kModule.size() + 1), QString::fromUtf8(file.readAll()));
    }
    return texts;
}

// Returns group 1 of each match, repeats included, so a pattern passed here must put the name in
// its first capturing group and make earlier groups non-capturing.
QStringList captures(const QString &text, const QRegularExpression &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.append(match.captured(1));
    return found;
}

// The ids of a translation file that carry a text.
QSet<QString> translatedIds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QSet<QString> ids;
    QString id;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The id is kept until the translation element that follows inside the same message. An id
        // whose translation is empty stays out of the set and so counts as missing.
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        // A text with a count holds its plural forms as elements.
        else if (xml.name() == QLatin1String("translation")
                 && !xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty())
            ids.insert(id);
    }
    return ids;
}

} // namespace

class ModuleDocumentsTest : public QObject
{
    Q_OBJECT

private slots:
    // A wrong folder would give an empty map, in which the other tests could find little to fault;
    // failing here stops them from running.
    void initTestCase() { QVERIFY(documents().contains(QStringLiteral("Main.qml"))); }

    void picturesResolve_data()
    {
        QTest::addColumn<QString>("resource");
        static const QRegularExpression themeImage(
            QStringLiteral("Theme\\.image\\(\"([^\"]+)\"\\)"));
        static const QRegularExpression address(
            QStringLiteral("\"qrc:/images/([^\"]+\\.(?:svg|png))\""));
        const QMap<QString, QString> texts = documents();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            // Theme.image names carry no extension and may be in mixed case: "icon/24/line/Close"
            // is looked up as "icon/24/line/close.svg". Full addresses, below, are taken as
            // written.
            for (const QString &name : captures(it.value(), themeImage))
                QTest::addRow("%s: %s", qPrintable(it.key()), qPrintable(name))
                    << (name + QStringLiteral(".svg")).toLower();
            for (const QString &file : captures(it.value(), address))
                QTest::addRow("%s: %s", qPrintable(it.key()), qPrintable(file)) << file;
        }
        // The document that writes the addresses out in full, and the theme's own examples.
        QTest::newRow("Theme.image example") << "icon/24/line/close.svg";
    }

    void picturesResolve()
    {
        QFETCH(QString, resource);
        QVERIFY2(QFile::exists(QStringLiteral(":/images/") + resource), qPrintable(resource));
    }

    void textIdsHaveEnglish()
    {
        // The pattern stops at the closing quote, so calls that pass a count after the id match
        // too.
        static const QRegularExpression call(QStringLiteral("qsTrId\\(\"([^\"]+)\""));
        const QSet<QString> english
            = translatedIds(QStringLiteral(VORLANE_SOURCE_ROOT "/translations/vorlane_en.ts"));
        QStringList missing;
        const QMap<QString, QString> texts = documents();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            for (const QString &id : captures(it.value(), call)) {
                if (!english.contains(id))
                    missing.append(it.key() + QStringLiteral(": ") + id);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
        QVERIFY(!english.isEmpty());
    }

    // The root object of a document that is a window binds the mirroring to the application's
    // direction for all its children.
    void windowsMirror()
    {
        static const QRegularExpression windowRoot(
            QStringLiteral("^(?:\\w+\\.)?(?:Window|ApplicationWindow)\\s*\\{"),
            QRegularExpression::MultilineOption);
        // Only a line that starts with a capital letter in its first column matches, which passes
        // over imports and indented children; the first such line is taken as the root.
        static const QRegularExpression rootObject(QStringLiteral("^[A-Z][\\w.]*\\s*\\{"),
                                                   QRegularExpression::MultilineOption);
        int windows = 0;
        const QMap<QString, QString> texts = documents();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const QRegularExpressionMatch root = rootObject.match(it.value());
            // The window pattern sees only the root's own text, such as "T.ApplicationWindow {",
            // so a window nested in another root does not count.
            if (!root.hasMatch() || !windowRoot.match(root.captured(0)).hasMatch())
                continue;
            ++windows;
            // This is an exact text search: a binding with other spacing or a line break inside
            // fails.
            QVERIFY2(
                it.value().contains(QStringLiteral(
                    "LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft")),
                qPrintable(it.key()));
            QVERIFY2(it.value().contains(QStringLiteral("LayoutMirroring.childrenInherit: true")),
                     qPrintable(it.key()));
        }
        // Keeps the test from passing with nothing checked if the patterns stop matching.
        QVERIFY(windows >= 2);
    }
};

VORLANE_TEST_MAIN(ModuleDocumentsTest)

#include "ModuleDocumentsTest.moc"
