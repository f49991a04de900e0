#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTranslator>

// Interface texts by id for a test without the program's translation files: installed as a
// translation while the object lives, so qtTrId answers with them. An id maps to its text, or
// for a text with a count ("%n") to its English forms, the one for 1 first and the one for other
// counts second. setTexts() is a language switch: the next qtTrId answers with the new texts. An
// id it lacks shows as the id. GUI thread.
class FixtureTexts : public QTranslator
{
public:
    using Texts = QHash<QByteArray, QStringList>;

    explicit FixtureTexts(Texts texts = {});
    ~FixtureTexts() override;

    void setTexts(Texts texts) { m_texts = std::move(texts); }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *id, const char *disambiguation,
                      int n) const override;

private:
    Texts m_texts;
};
