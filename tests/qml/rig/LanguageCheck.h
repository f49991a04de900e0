#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class QQuickItem;

// The texts of a window that are not in its interface language, the LanguageCheck singleton of
// vorlane.test: after a language switch, what a document or a C++ helper made before it shows
// words of the previous language's script. check() walks every text the window shows (texts,
// text edits and inputs, the overlay of popups included; not what a clipping ancestor hides)
// and answers one line per text holding a word that is neither in the language's script nor
// one of the language's own words, those of its translation file (so a Russian text may name
// "Vorlane"). Digits, signs and emoji are no words. Markup is read as the text shows it. The
// parts of a text that are "ignored" (names, message texts: what the user and the peers wrote)
// are taken out first. GUI thread.
class LanguageCheck : public QObject
{
    Q_OBJECT

public:
    // translationsDir holds vorlane_<language>.ts.
    explicit LanguageCheck(const QString &translationsDir, QObject *parent = nullptr);

    // target: a window, or an item of the window to check; language: "en", "ru" or "ar".
    Q_INVOKABLE QStringList check(QObject *target, const QString &language,
                                  const QStringList &ignored = {});

    // The word of text that is not of language (see above), or an empty string.
    QString foreignWord(const QString &text, const QString &language);

private:
    const QSet<QString> &ownWords(const QString &language);

    QString m_translationsDir;
    QHash<QString, QSet<QString>> m_ownWords;
};
