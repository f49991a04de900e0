#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace emoji {

// The emoji table (":/emoji/emoji.json", read once) as rows for the emoji selector. Row 0 is
// the header: while searchName is set it holds every entry one of whose names begins with it
// (case-sensitive), in category and file order; while it is empty it holds nothing. Rows 1 to
// N are the categories in the ascending order of their names, each with its EmojiItem values.
//
// The row count never changes (the table is fixed and a search only changes what row 0 holds),
// so the model needs no row signals: a new search reaches views as dataChanged of row 0.
// GUI thread only.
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
};

} // namespace emoji
