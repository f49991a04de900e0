/*
 * Answers translation lookups by id from a table in memory.
 */
#include "support/FixtureTexts.h"

#include <QCoreApplication>

FixtureTexts::FixtureTexts(Texts texts) : m_texts(std::move(texts))
{
    QCoreApplication::installTranslator(this);
}

FixtureTexts::~FixtureTexts()
{
    QCoreApplication::removeTranslator(this);
}

QString FixtureTexts::translate(const char *, const char *id, const char *, int n) const
{
    const QStringList forms = m_texts.value(QByteArray(id));
    if (forms.isEmpty())
        return {};
    // With the forms "%n file" and "%n files", n = 1 gives the first and n = 0 or 5 the second; a
    // single form serves any n.
    return forms.size() > 1 && n != 1 ? forms.at(1) : forms.first();
}
