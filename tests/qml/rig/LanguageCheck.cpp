/*
 * Looks through the visible items of a window or item for text with words in a script foreign to
 * the given language. check() starts a recursive walk that carries the clip area down; each
 * visible text is reduced to plain text, stripped of the ignored parts and split into words. A
 * word passes if it is in the language's script or occurs in that language's translation file,
 * whose words are loaded once and cached. The result is a list of fault messages, empty when
 * nothing was found.
 */
#include "LanguageCheck.h"

#include "LayoutCheck.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Any other language code counts as Latin, so a new language in another script needs its own case
// here.
QChar::Script scriptOf(const QString &language)
{
    if (language == QLatin1String("ru"))
        return QChar::Script_Cyrillic;
    if (language == QLatin1String("ar"))
        return QChar::Script_Arabic;
    return QChar::Script_Latin;
}

// The runs of letters of text, marks kept with the letters they follow.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing
            || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
        // A mark belongs to a word only once a letter has begun it. "Wi-Fi 6" gives "Wi" and "Fi",
        // as hyphen, space and digit end a word.
        if (QChar::isLetter(c) || (mark && !word.isEmpty())) {
            word += QString::fromUcs4(&c, 1);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

bool inScript(const QString &word, QChar::Script script)
{
    for (const char32_t c : word.toUcs4()) {
        const QChar::Script of = QChar::script(c);
        // Characters shared between scripts, among them many combining marks, say nothing against
        // a word.
        if (of != script && of != QChar::Script_Common && of != QChar::Script_Inherited)
            return false;
    }
    return true;
}

// What a text item shows, as plain text; empty for a password field.
QString shownText(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    // Echo mode 0 is TextInput.Normal; the other modes give an empty string and so no faults.
    if (item->inherits("QQuickTextInput"))
        return item->property("echoMode").toInt() == 0 ? text : QString();
    const int format = item->property("textFormat").toInt();
    const bool markup = format == Qt::RichText || format == 4 /* StyledText */
        || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (format == Qt::MarkdownText) {
        QTextDocument document;
        document.setMarkdown(text);
        return document.toPlainText();
    }
    if (!markup)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit")
        || item->inherits("QQuickTextInput");
}

struct Walk
{
    LanguageCheck *check;
    QString language;
    QStringList ignored;
    QStringList faults;
};

void visit(Walk &walk, QQuickItem *item, const QRectF &clip)
{
    // An item at zero opacity hides its children too, so the whole branch is skipped.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const QRectF visible = LayoutCheck::windowRect(item).intersected(clip);
    if (isTextItem(item) && !visible.isEmpty()) {
        const QString text = shownText(item);
        QString rest = text;
        for (const QString &part : walk.ignored)
            rest.remove(part);
        const QString word = walk.check->foreignWord(rest, walk.language);
        if (!word.isEmpty())
            walk.faults.append(QStringLiteral("%1: \"%2\" is not in %3 (\"%4\")")
                                   .arg(LayoutCheck::describe(item), text, walk.language, word));
    }
    // Only an item that clips narrows the area; children of others may be shown outside their
    // parent's bounds.
    const QRectF childClip = item->clip() ? visible : clip;
    for (QQuickItem *child : LayoutCheck::interfaceChildren(item))
        visit(walk, child, childClip);
}

} // namespace

LanguageCheck::LanguageCheck(const QString &translationsDir, QObject *parent)
    : QObject(parent), m_translationsDir(translationsDir)
{ }

// An unreadable file yields an empty set that is cached as well, so then script alone decides and
// the file is not tried again. The reference points into m_ownWords; use it before asking for
// another language.
const QSet<QString> &LanguageCheck::ownWords(const QString &language)
{
    auto found = m_ownWords.find(language);
    if (found != m_ownWords.end())
        return *found;
    QSet<QString> words;
    QFile file(m_translationsDir + QStringLiteral("/vorlane_%1.ts").arg(language));
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // A numerus translation's forms are its children; the other translations are text.
            if (xml.name() == QLatin1String("numerusform")
                || (xml.name() == QLatin1String("translation")
                    && xml.attributes().value(QLatin1String("numerus")).isEmpty())) {
                // Child elements are included because without that flag readElementText() raises
                // an error on them, which would end the loop.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                for (const QString &word : wordsOf(text))
                    words.insert(word.toCaseFolded());
            }
        }
    }
    return *m_ownWords.insert(language, words);
}

// Returns the first offending word, or an empty string. With "ru", "Привет" passes by script,
// while "Wi-Fi" passes only if the translations hold both "Wi" and "Fi"; case folding lets "WI"
// match too.
QString LanguageCheck::foreignWord(const QString &text, const QString &language)
{
    const QChar::Script script = scriptOf(language);
    const QSet<QString> &own = ownWords(language);
    const QStringList words = wordsOf(text);
    const auto foreign = std::find_if(words.cbegin(), words.cend(), [&](const QString &word) {
        return !inScript(word, script) && !own.contains(word.toCaseFolded());
    });
    return foreign == words.cend() ? QString() : *foreign;
}

QStringList LanguageCheck::check(QObject *target, const QString &language,
                                 const QStringList &ignored)
{
    QQuickItem *top = nullptr;
    if (auto *window = qobject_cast<QQuickWindow *>(target))
        top = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                  : window->contentItem();
    else
        top = qobject_cast<QQuickItem *>(target);
    if (!top)
        return {QStringLiteral(
            "nothing to check: the target is neither a window nor one of its items")};
    Walk walk {this, language, ignored, {}};
    // Longer parts first, so a name is not cut into by a shorter one it holds.
    std::sort(walk.ignored.begin(), walk.ignored.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    walk.ignored.removeAll(QString());
    visit(walk, top, QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)));
    return walk.faults;
}
