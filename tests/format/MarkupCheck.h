#pragma once

#include <QString>
#include <QStringList>

// Checks rich text from the Markdown parser against the markup it may write: the tags it
// writes itself (anchors, code spans, search marks, line breaks, emphasis), their attributes
// with quoted values that hold no quote, anchors to http, https or schemeless addresses only,
// and text in which no "<" or ">" is left. Shared by the hostile-input test and the fuzzer.
namespace markupcheck {

enum class Nesting {
    Strict, // every element closed in order (parse)
    Loose, // emphasis may overlap (the one-line preview)
};

// An empty string when the markup is sound, else what is wrong with it.
QString problemIn(const QString &markup, Nesting nesting = Nesting::Strict);

// The addresses of the anchors, as written in their attributes.
QStringList anchorAddresses(const QString &markup);

} // namespace markupcheck
