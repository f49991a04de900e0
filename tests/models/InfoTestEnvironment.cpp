/*
 * Puts one QSignalSpy on each signal an object declares below QObject and answers from those spies
 * which signals came and how often. Spies and names are parallel lists filled together, so index i
 * names spy i; overloads of one name have separate spies, which the answers merge.
 */
#include "InfoTestEnvironment.h"

#include <QMetaMethod>

SignalLog::SignalLog(QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    // Starting at QObject's own method count leaves out destroyed and objectNameChanged.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
        m_names.append(method.name());
    }
}

QStringList SignalLog::emitted() const
{
    QStringList names;
    for (size_t i = 0; i < m_spies.size(); ++i) {
        const QString name = QString::fromLatin1(m_names.at(int(i)));
        if (!m_spies[i]->isEmpty() && !names.contains(name))
            names.append(name);
    }
    names.sort();
    return names;
}

int SignalLog::count(const QByteArray &name) const
{
    int total = 0;
    for (size_t i = 0; i < m_spies.size(); ++i)
        if (m_names.at(int(i)) == name)
            total += int(m_spies[i]->size());
    return total;
}

void SignalLog::clear()
{
    for (const auto &spy : m_spies)
        spy->clear();
}
