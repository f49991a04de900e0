#include "app/settings/ObjectModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcObjectModel, "ObjectModel")

namespace {

const QString kId = QStringLiteral("id");

} // namespace

ObjectModel::ObjectModel(QObject *parent) : QAbstractListModel(parent) { }

void ObjectModel::setJsonFilePath(const QString &path)
{
    if (path == m_jsonFilePath)
        return;
    m_jsonFilePath = path;
    emit jsonFilePathChanged();
    loadFromJson();
}

void ObjectModel::setSortField(const QString &field)
{
    if (field == m_sortField)
        return;
    m_sortField = field;
    emit sortFieldChanged();
    sortObjects();
}

void ObjectModel::setSortFieldType(const QString &type)
{
    if (type == m_sortFieldType
        || (type != QLatin1String("int") && type != QLatin1String("string")))
        return;
    m_sortFieldType = type;
    emit sortFieldTypeChanged();
    sortObjects();
}

int ObjectModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_objects.size());
}

QVariant ObjectModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_objects.size())
        return {};
    const QVariantMap &object = m_objects.at(index.row());
    switch (role) {
    case ObjectRole:
        return object;
    case MessageTypeRole:
        return object.value(QStringLiteral("messageType"));
    default:
        return {};
    }
}

QHash<int, QByteArray> ObjectModel::roleNames() const
{
    return {{ObjectRole, "object"}, {MessageTypeRole, "messageType"}};
}

int ObjectModel::rowOf(const QString &key, const QVariant &value) const
{
    for (int i = 0; i < m_objects.size(); ++i) {
        if (m_objects.at(i).value(key) == value)
            return i;
    }
    return -1;
}

QVariantMap ObjectModel::get(const QString &key, const QVariant &value) const
{
    const int row = rowOf(key, value);
    return row < 0 ? QVariantMap() : m_objects.at(row);
}

void ObjectModel::loadFromJson()
{
    qCDebug(lcObjectModel) << "loadFromJson" << m_jsonFilePath;
    if (m_jsonFilePath.isEmpty())
        return;
    QFile file(m_jsonFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return;
    beginResetModel();
    m_objects.clear();
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        if (element.isObject())
            m_objects.append(element.toObject().toVariantMap());
    }
    endResetModel();
    qCDebug(lcObjectModel) << "loadFromJson" << m_objects.size();
}

void ObjectModel::saveToJson() const
{
    if (m_jsonFilePath.isEmpty())
        return;
    QJsonArray array;
    for (const QVariantMap &object : m_objects)
        array.append(QJsonObject::fromVariantMap(object));
    QSaveFile file(m_jsonFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    file.commit();
}

void ObjectModel::sortObjects()
{
    if (m_sortField.isEmpty() || m_objects.isEmpty())
        return;
    const QString field = m_sortField;
    if (m_sortFieldType == QLatin1String("string")) {
        std::sort(m_objects.begin(), m_objects.end(),
                  [&field](const QVariantMap &a, const QVariantMap &b) {
                      return a.value(field).toString() < b.value(field).toString();
                  });
    } else {
        std::sort(m_objects.begin(), m_objects.end(),
                  [&field](const QVariantMap &a, const QVariantMap &b) {
                      return a.value(field).toLongLong() < b.value(field).toLongLong();
                  });
    }
    emit dataChanged(index(0), index(int(m_objects.size()) - 1), {});
}

void ObjectModel::addObject(const QVariantMap &object)
{
    const int row = int(m_objects.size());
    beginInsertRows(QModelIndex(), row, row);
    m_objects.append(object);
    endInsertRows();
    sortObjects();
    saveToJson();
}

void ObjectModel::updateObject(const QVariantMap &object)
{
    if (!object.contains(kId))
        return;
    const int row = rowOf(kId, object.value(kId));
    if (row < 0)
        return;
    m_objects[row] = object;
    emit dataChanged(index(row), index(row), {});
    sortObjects();
    saveToJson();
}

void ObjectModel::removeObject(const QVariant &id)
{
    const int row = rowOf(kId, id);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_objects.removeAt(row);
    endRemoveRows();
    saveToJson();
}
