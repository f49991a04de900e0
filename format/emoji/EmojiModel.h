#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace emoji {

// The emoji table (":/emoji/emoji.json", read once) as rows for the emoji selector. Row 0 is
// the header: while searchName is set it holds every entry one of whose names begins with it
// (case-sensitive), in category and file order, and it is the only row; while searchName is
// empty it holds nothing and rows 1 to N follow, the categories in the ascending order of their
// names, each with its EmojiItem values.
//
// Views follow through the row signals: setting a search removes the category rows, clearing it
// inserts them again, and each new search changes the data of row 0. GUI thread only.
class EmojiModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString searchName READ searchName WRITE setSearchName NOTIFY searchNameChanged)

public:
    enum EmojiRoles {
        CategoryNameRole = Qt::UserRole + 1,
        EmojiRole,
    };
    Q_ENUM(EmojiRoles)

    explicit EmojiModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString searchName() const;
    void setSearchName(const QString &searchName);

signals:
    void searchNameChanged(const QString &searchName);

private:
    struct Category
    {
        QString name;
        QVariantList emoji;
        QList<QStringList> names; // per item, for the search
    };

    void loadTable();
    QVariantList search() const;

    QList<Category> m_categories;
    QString m_searchName;
    QVariantList m_searchResults;
    bool m_categoriesShown = true;
};

} // namespace emoji
