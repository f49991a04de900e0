/*
 * Supplies hooks that let migration steps run with a plain pattern search and no account.
 */
#include "database/migrations/MigrationHooks.h"

#include <QRegularExpression>

namespace {

QStringList findLinks(const QString &text)
{
    // The match runs to the next white space, so punctuation directly after a link stays in it.
    static const QRegularExpression link(QStringLiteral(R"((?:https?://|www\.)\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto it = link.globalMatch(text); it.hasNext();)
        links.append(it.next().captured());
    return links;
}

} // namespace

MigrationHooks defaultMigrationHooks()
{
    return {&findLinks, [] {
                return std::optional<MigrationAccount>();
            }};
}
