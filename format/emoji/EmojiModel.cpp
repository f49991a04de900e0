/*
 * Loads the emoji table in the constructor, keeps it in memory by category, and serves it as list
 * rows under one header row. Row 0 stands for the search results and row n for category n - 1, so
 * rowCount(), data() and setSearchName() must agree on that shift and on whether the categories
 * are shown. Setting a search name recomputes the results from the stored table and announces the
 * row changes to the views.
 */
#include "format/emoji/EmojiModel.h"

#include "format/emoji/EmojiItem.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEmojiModel, "emojimodel", QtInfoMsg)

namespace emoji {

namespace {

const QString kTablePath = QStringLiteral(":/emoji/emoji.json");

// A key absent from the entry gives an invalid QVariant, which converts to an empty string or
// list, so an incomplete entry still yields an item.
EmojiItem itemFrom(const QVariantMap &entry)
{
    EmojiItem item;
    item.code = entry.value(QStringLiteral("code")).toString();
    item.glyph = entry.value(QStringLiteral("char")).toString();
    item.names = entry.value(QStringLiteral("name")).toList();
    item.modifiers = entry.value(QStringLiteral("types")).toList();
    return item;
}

} // namespace

EmojiModel::EmojiModel(QObject *parent) : QAbstractListModel(parent)
{
    // Loading fills the list without row signals, which holds only because no view can be attached
    // during construction.
    loadTable();
}

void EmojiModel::loadTable()
{
    QFile file(kTablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcEmojiModel) << "loadTable: cannot open" << kTablePath;
        return;
    }
    // A variant map iterates its keys in ascending order: that is the categories' order.
    const QVariantMap table = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    // Text that does not parse as a JSON object gives an empty map, so the loop adds nothing and
    // the model keeps only its header row.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        Category category {it.key(), {}, {}};
        const QVariantList entries = it.value().toList();
        category.emoji.reserve(entries.size());
        category.names.reserve(entries.size());
        for (const QVariant &entry : entries) {
            const EmojiItem item = itemFrom(entry.toMap());
            category.emoji.append(QVariant::fromValue(item));
            // Names are appended in step with the items: search() reads category.names at the
            // index of category.emoji, so both lists must stay the same length. Converting here
            // also spares each search the conversion.
            category.names.append(QVariant(item.names).toStringList());
        }
        m_categories.append(category);
    }
}

int EmojiModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With 9 categories this gives 10 rows, or 1 while a search hides them.
    return m_categoriesShown ? int(m_categories.size()) + 1 : 1;
}

QVariant EmojiModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    const int row = index.row();
    // The header answers alike for every role, so a view asking for the category name here gets no
    // usable text.
    if (row == 0)
        return m_searchName.isEmpty() ? QVariant() : QVariant(m_searchResults);
    // Row 1 maps to category 0 and row 9 to category 8, so a row equal to the category count is
    // still valid.
    if (!m_categoriesShown || row > m_categories.size())
        return {};
    const Category &category = m_categories.at(row - 1);
    switch (role) {
    case EmojiRole:
        return category.emoji;
    case CategoryNameRole:
        return category.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> EmojiModel::roleNames() const
{
    return {{CategoryNameRole, QByteArrayLiteral("categoryName")},
            {EmojiRole, QByteArrayLiteral("emoji")}};
}

QString EmojiModel::searchName() const
{
    return m_searchName;
}

void EmojiModel::setSearchName(const QString &searchName)
{
    if (searchName == m_searchName)
        return;
    const int categories = int(m_categories.size());
    // The category rows go while a search is set and come back when it is cleared; the header
    // keeps its value across each row announcement and changes on its own.
    if (m_categoriesShown && !searchName.isEmpty() && categories > 0) {
        // The flag that rowCount() reads changes between the begin and end calls, as Qt requires:
        // the count must be the old one before and the new one after.
        beginRemoveRows({}, 1, categories);
        m_categoriesShown = false;
        endRemoveRows();
    }
    // The name is stored before search() runs, because search() reads the member.
    m_searchName = searchName;
    m_searchResults = search();
    const QModelIndex header = index(0);
    emit dataChanged(header, header);
    // The flag is false only after rows were really removed, so an empty table never announces an
    // insertion here.
    if (!m_categoriesShown && m_searchName.isEmpty()) {
        beginInsertRows({}, 1, categories);
        m_categoriesShown = true;
        endInsertRows();
    }
    emit searchNameChanged(m_searchName);
}

QVariantList EmojiModel::search() const
{
    QVariantList results;
    if (m_searchName.isEmpty())
        return results;
    for (const Category &category : m_categories) {
        for (qsizetype i = 0; i < category.emoji.size(); ++i) {
            const QStringList &names = category.names.at(i);
            const bool found
                = std::any_of(names.cbegin(), names.cend(), [this](const QString &name) {
                      return name.startsWith(m_searchName);
                  });
            if (found)
                results.append(category.emoji.at(i));
        }
    }
    return results;
}

} // namespace emoji
