// What the guides name is there: README.md and the Markdown files of docs/ and bench/ name files,
// folders and test entries of the tree in code spans, and link files by relative path. A rename
// or removal that leaves a guide behind fails here.
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString kRoot = QStringLiteral(VORLANE_SOURCE_ROOT);

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guides, relative to the root.
QStringList guideFiles()
{
    QStringList found {QStringLiteral("README.md")};
    for (const QString &folder : {QStringLiteral("docs"), QStringLiteral("bench")}) {
        const QDir dir(kRoot + QLatin1Char('/') + folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.md")}, QDir::Files))
            found.append(folder + QLatin1Char('/') + name);
    }
    return found;
}

// The source tree's own top folders: build and run folders are made by the scripts.
bool isSourceFolder(const QString &name)
{
    return !name.startsWith(QLatin1String("build")) && name != QLatin1String("run")
        && QFileInfo(kRoot + QLatin1Char('/') + name).isDir();
}

// A code span that stands for a path of the tree: one word with a separator, neither a URL, a
// scope, a pattern nor a placeholder, below a source folder.
bool namesTreePath(const QString &span)
{
    static const QRegularExpression notAPath(QStringLiteral("[\\s*<>$~=:@?\"'()]|^[-./]"));
    if (!span.contains(QLatin1Char('/')) || notAPath.match(span).hasMatch())
        return false;
    return isSourceFolder(span.section(QLatin1Char('/'), 0, 0));
}

// A generated file counts by its template.
bool existsInTree(const QString &path)
{
    const QString full = kRoot + QLatin1Char('/') + path;
    return QFileInfo::exists(full) || QFileInfo::exists(full + QLatin1String(".in"));
}

QStringList codeSpans(const QString &text)
{
    static const QRegularExpression span(QStringLiteral("`([^`\n]+)`"));
    QStringList spans;
    for (const QRegularExpressionMatch &match : span.globalMatch(text))
        spans.append(match.captured(1));
    return spans;
}

// The names the tree's CMake files define: test entries (entries true) or any target.
QSet<QString> cmakeNames(bool entries)
{
    static const QRegularExpression entry(
        QStringLiteral("(?:vorlane_add_test\\(|vorlane_add_check\\(|add_test\\(NAME)"
                       "\\s*([A-Za-z0-9_]+)"));
    static const QRegularExpression target(QStringLiteral(
        "(?:add_executable|add_library|vorlane_add_library|vorlane_fuzz_target|qt_add_library"
        "|qt_add_plugin|add_custom_target)\\(\\s*([A-Za-z0-9_-]+)"));
    const QStringList files {QStringLiteral("CMakeLists.txt"), QStringLiteral("*.cmake")};
    QStringList texts {readText(kRoot + QStringLiteral("/CMakeLists.txt"))};
    for (const QString &folder : QDir(kRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isSourceFolder(folder))
            continue;
        QDirIterator it(kRoot + QLatin1Char('/') + folder, files, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            texts.append(readText(it.next()));
    }
    const QRegularExpression &pattern = entries ? entry : target;
    QSet<QString> names;
    for (const QString &text : std::as_const(texts))
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
            names.insert(match.captured(1));
    return names;
}

// The test programs: the test classes under one top folder of tests/ build <folder>_tests.
QSet<QString> testPrograms()
{
    QSet<QString> names;
    const QString tests = kRoot + QStringLiteral("/tests");
    for (const QString &folder : QDir(tests).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator it(tests + QLatin1Char('/') + folder, {QStringLiteral("CMakeLists.txt")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (readText(it.next()).contains(QLatin1String("vorlane_add_test("))) {
                names.insert(folder + QStringLiteral("_tests"));
                break;
            }
        }
    }
    return names;
}

} // namespace

class DocumentPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QSet<QString> entries = cmakeNames(true);
        QVERIFY(entries.contains(QStringLiteral("program_readme_road")));
        for (const QString &name : entries)
            m_entryPrefixes.insert(name.section(QLatin1Char('_'), 0, 0));
        m_names = entries + cmakeNames(false) + testPrograms();
    }

    void guides_data()
    {
        QTest::addColumn<QString>("guide");
        for (const QString &guide : guideFiles())
            QTest::newRow(qPrintable(guide)) << guide;
    }

    // The paths of code spans (each word of a command line) exist below the root, a benchmark
    // named by its place in the build is a target of its folder, and relative links exist
    // beside the guide.
    void guides()
    {
        QFETCH(QString, guide);
        const QString text = readText(kRoot + QLatin1Char('/') + guide);
        QVERIFY2(!text.isEmpty(), qPrintable(guide));
        static const QRegularExpression space(QStringLiteral("\\s+"));
        QStringList missing;
        for (const QString &span : codeSpans(text)) {
            for (QString word : span.split(space, Qt::SkipEmptyParts)) {
                if (word.endsWith(QLatin1Char('/')))
                    word.chop(1);
                if (namesTreePath(word) && !existsInTree(word))
                    missing.append(word);
                else if (word.startsWith(QLatin1String("build/bench/"))
                         && !word.contains(QLatin1Char('<'))
                         && (!existsInTree(word.section(QLatin1Char('/'), 1, -2))
                             || !m_names.contains(word.section(QLatin1Char('/'), -1))))
                    missing.append(word);
            }
        }
        static const QRegularExpression link(QStringLiteral("\\]\\(([^)#\\s]+)(?:#[^)]*)?\\)"));
        const QString folder = QFileInfo(guide).path();
        for (const QRegularExpressionMatch &match : link.globalMatch(text)) {
            const QString target = match.captured(1);
            if (target.contains(QLatin1String("://")))
                continue;
            if (!existsInTree(QDir::cleanPath(folder + QLatin1Char('/') + target)))
                missing.append(target);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }

    void testEntries_data() { guides_data(); }

    // A code span in the form of a test entry (the prefix of one, then words joined by "_") names
    // an entry or a target of the build.
    void testEntries()
    {
        QFETCH(QString, guide);
        static const QRegularExpression entry(QStringLiteral("^[a-z]+(?:_[a-z0-9]+)+$"));
        QStringList unknown;
        for (const QString &span : codeSpans(readText(kRoot + QLatin1Char('/') + guide)))
            if (entry.match(span).hasMatch()
                && m_entryPrefixes.contains(span.section(QLatin1Char('_'), 0, 0))
                && !m_names.contains(span))
                unknown.append(span);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1String(", "))));
    }

private:
    QSet<QString> m_names;
    QSet<QString> m_entryPrefixes;
};

VORLANE_TEST_MAIN(DocumentPathsTest)

#include "DocumentPathsTest.moc"
