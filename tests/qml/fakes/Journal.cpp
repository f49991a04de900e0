/*
 * Appends calls to one list and answers questions about it by scanning. Each append or effective
 * clear emits entriesChanged(), so QML bindings on entries follow along.
 */
#include "Journal.h"

void Journal::record(const QString &target, const QString &name, const QVariantList &arguments)
{
    m_entries.append(QVariantMap {{QStringLiteral("target"), target},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("arguments"), arguments}});
    emit entriesChanged();
}

// An empty name matches each call of the target, but an empty target is compared literally, so
// count("") does not count everything; names() handles the empty target itself.
bool Journal::matches(const QVariantMap &entry, const QString &target, const QString &name)
{
    return entry.value(QStringLiteral("target")).toString() == target
        && (name.isEmpty() || entry.value(QStringLiteral("name")).toString() == name);
}

int Journal::count(const QString &target, const QString &name) const
{
    int found = 0;
    for (const QVariant &entry : m_entries)
        found += matches(entry.toMap(), target, name) ? 1 : 0;
    return found;
}

QVariantMap Journal::last(const QString &target, const QString &name) const
{
    // Searching from the end makes the first match the latest call.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        const QVariantMap entry = it->toMap();
        if (matches(entry, target, name))
            return entry;
    }
    return {};
}

QStringList Journal::names(const QString &target) const
{
    QStringList result;
    for (const QVariant &value : m_entries) {
        const QVariantMap entry = value.toMap();
        const QString name = entry.value(QStringLiteral("name")).toString();
        // For a call "setValue" on "settings", an empty target gives "settings.setValue" and the
        // target "settings" gives "setValue".
        if (target.isEmpty())
            result.append(entry.value(QStringLiteral("target")).toString() + u'.' + name);
        else if (matches(entry, target, QString()))
            result.append(name);
    }
    return result;
}

void Journal::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    emit entriesChanged();
}
