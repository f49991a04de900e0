#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// Helpers for the rich text the Markdown parser writes. Its input has every "<" and ">"
// escaped, so each "<" of its output opens a tag of the parser's own that ends at the next ">".
namespace markdown {

// A value for a quoted attribute: both quotes and both angle brackets as character references.
QString escapeAttribute(QStringView value);

// An address for a quoted href. Qt's rich text reads attribute values as written, without
// character references, so quotes and angle brackets (also those the parser escaped before)
// are percent-encoded: the address opened is the one in the text.
QString escapeAddress(QStringView address);

enum class Anchors {
    Rewrite, // the text of an anchor is text like any other
    Keep, // an anchor passes unchanged with its text
};

// Hands every run of text outside the markup (tags, character references and, with
// Anchors::Keep, whole anchors) to `rewrite` and joins the results with the markup unchanged,
// so a rewrite can never reach into a tag or an attribute.
QString rewriteText(QStringView markup, Anchors anchors,
                    const std::function<QString(QStringView)> &rewrite);

} // namespace markdown
