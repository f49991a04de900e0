#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

// A list of JSON objects kept in one JSON file (an array of objects), shown as rows and found
// by their member "id". Setting jsonFilePath loads the file; every change made through
// addObject, updateObject and removeObject is saved back whole (atomically). With sortField
// set, rows are kept in ascending order of that member, compared as text ("string") or as
// 64-bit integers ("int"). Failures (no path, unreadable file, no array, unknown id) leave
// the rows as they are, silently. GUI thread only.
class ObjectModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(
        QString jsonFilePath READ getJsonFilePath WRITE setJsonFilePath NOTIFY jsonFilePathChanged)
    Q_PROPERTY(QString sortField READ getSortField WRITE setSortField NOTIFY sortFieldChanged)
    Q_PROPERTY(QString sortFieldType READ getSortFieldType WRITE setSortFieldType NOTIFY
                   sortFieldTypeChanged)

public:
    enum ObjectRoles {
        ObjectRole = Qt::UserRole + 1,
        MessageTypeRole,
    };
    Q_ENUM(ObjectRoles)

    explicit ObjectModel(QObject *parent = nullptr);

    QString getJsonFilePath() const { return m_jsonFilePath; }
    void setJsonFilePath(const QString &path);
    QString getSortField() const { return m_sortField; }
    void setSortField(const QString &field);
    QString getSortFieldType() const { return m_sortFieldType; }
    // Only "string" and "int" are taken.
    void setSortFieldType(const QString &type);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The first row whose member key equals value; an empty map when none does.
    Q_INVOKABLE QVariantMap get(const QString &key, const QVariant &value) const;

    void loadFromJson();
    void saveToJson() const;
    void sortObjects();

public slots:
    void addObject(const QVariantMap &object);
    // Replaces the row with the same "id" as a whole.
    void updateObject(const QVariantMap &object);
    void removeObject(const QVariant &id);

signals:
    void jsonFilePathChanged();
    void sortFieldChanged();
    void sortFieldTypeChanged();

private:
    int rowOf(const QString &key, const QVariant &value) const;

    QString m_jsonFilePath;
    QList<QVariantMap> m_objects;
    QString m_sortField;
    QString m_sortFieldType = QStringLiteral("string");
};
