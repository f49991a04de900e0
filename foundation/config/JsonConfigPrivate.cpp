/*
 * Holds the configuration as one JSON object in memory: load() fills it, value() and setValue()
 * walk it by key segments, and sync() writes it back whole. Two flags protect a file that could
 * not be loaded. m_keepFile blocks writing until a value is set, and m_unloaded makes the first
 * write after that copy the old file aside.
 */
#include "foundation/config/JsonConfigPrivate.h"

#include "foundation/config/JsonConfig.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

namespace dwel::config {

Q_LOGGING_CATEGORY(lcJsonConfig, "dwel.config.JsonConfig")

namespace {

// Reading and writing split keys alike, so a value set can be read back.
QStringList keySegments(const QString &key)
{
    return key.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

// Returns object with the member named by path[index..] set to value. Missing
// members on the path become objects, and so do arrays and scalars met there.
QJsonObject withMember(QJsonObject object, const QStringList &path, qsizetype index,
                       const QJsonValue &value)
{
    // The path must not be empty; setValue() ensures that. Setting "a.b" to 2 in {"a":1} recurses
    // with an empty object for the scalar "a" and gives {"a":{"b":2}}. Objects are passed by
    // value, so each level is rebuilt and inserted in its parent, and sibling members survive.
    const QString &name = path.at(index);
    if (index + 1 == path.size())
        object.insert(name, value);
    else
        object.insert(name, withMember(object.value(name).toObject(), path, index + 1, value));
    return object;
}

} // namespace

JsonConfigPrivate::JsonConfigPrivate(JsonConfig *owner, const QString &path)
    : AbstractConfigPrivate(owner), m_path(path)
{
    load();
}

void JsonConfigPrivate::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    // Both flags are raised before the first attempt to read and lowered only after full success,
    // so each early return below leaves the file protected.
    m_keepFile = true;
    m_unloaded = true;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcJsonConfig).nospace()
            << "load: cannot open " << m_path << " (" << file.errorString() << ")";
        return;
    }
    const QByteArray data = file.readAll();
    // readAll() may return part of the data on an error, so the error is checked before parsing.
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcJsonConfig).nospace()
            << "load: cannot read " << m_path << " (" << file.errorString() << ")";
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcJsonConfig).nospace()
            << "load: cannot parse " << m_path << " (" << error.errorString() << " at offset "
            << error.offset << ")";
        return;
    }
    if (!document.isObject()) {
        qCWarning(lcJsonConfig).nospace() << "load: " << m_path << " holds no JSON object";
        return;
    }
    m_root = document.object();
    m_keepFile = false;
    m_unloaded = false;
}

// Returns true when sync() may go on to replace the file, and false when the old content could not
// be copied.
bool JsonConfigPrivate::setAsideUnloadedFile()
{
    // Nothing needs keeping when the file loaded, was already copied, or has since disappeared.
    if (!m_unloaded || !QFile::exists(m_path))
        return true;
    const QString copy = m_path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // QFile::copy() refuses to overwrite an existing file, so an earlier copy is never lost; the
    // milliseconds in the name make a clash unlikely.
    if (!QFile::copy(m_path, copy)) {
        qCWarning(lcJsonConfig).nospace() << "sync: cannot keep the unreadable " << m_path << " as "
                                          << copy << "; not writing over it";
        return false;
    }
    qCWarning(lcJsonConfig).nospace() << "sync: kept the unreadable " << m_path << " as " << copy;
    // Cleared only after the copy succeeds: later writes make no further copies, and a failed copy
    // is tried again at the next sync().
    m_unloaded = false;
    return true;
}

QVariant JsonConfigPrivate::value(const QString &key, const QVariant &defaultValue) const
{
    QJsonValue current = m_root;
    for (const QString &segment : keySegments(key)) {
        // The container decides how a segment is read: "1" names a member in an object but is an
        // index in an array. For "list.1" on {"list":[5,7]} the result is 7, while "list.2" and
        // "list.x" give the default.
        if (current.isObject()) {
            const QJsonObject object = current.toObject();
            const auto member = object.constFind(segment);
            if (member == object.constEnd())
                return defaultValue;
            current = *member;
        } else if (current.isArray()) {
            const QJsonArray array = current.toArray();
            bool isNumber = false;
            const int index = segment.toInt(&isNumber);
            if (!isNumber || index < 0 || index >= array.size())
                return defaultValue;
            current = array.at(index);
        } else {
            // Segments remain but the current value is a scalar, so the path leads nowhere.
            return defaultValue;
        }
    }
    return current.toVariant();
}

bool JsonConfigPrivate::setValue(const QString &key, const QVariant &value)
{
    const QStringList path = keySegments(key);
    // A key such as "" or ".." has no segments; refusing it keeps withMember() within its path and
    // change() from emitting.
    if (path.isEmpty()) {
        qCWarning(lcJsonConfig) << "setValue: ignored a key without a name";
        return false;
    }
    m_root = withMember(m_root, path, 0, QJsonValue::fromVariant(value));
    // A set value lifts the block on writing, but m_unloaded stays as it is, so sync() still
    // copies an unloaded file first.
    m_keepFile = false;
    m_unwritten = true;
    return true;
}

void JsonConfigPrivate::sync()
{
    // m_keepFile is tested first, so merely opening and closing a configuration over a bad file
    // makes no copy.
    if (m_keepFile || !setAsideUnloadedFile())
        return;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcJsonConfig).nospace()
            << "sync: cannot open " << m_path << " (" << file.errorString() << ")";
        return;
    }
    // QSaveFile commits a short write (a full disk, a file size limit) as if
    // it were whole, so the count is checked; without commit() the old file
    // stays.
    const QByteArray data = QJsonDocument(m_root).toJson(QJsonDocument::Indented);
    if (file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcJsonConfig).nospace()
            << "sync: cannot write " << m_path << " (" << file.errorString() << ")";
        return;
    }
    // Reached only after a successful commit; the failing paths above leave the flag set, so the
    // changes still count as unwritten.
    m_unwritten = false;
}

} // namespace dwel::config
