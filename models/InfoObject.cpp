/*
 * Gives an info object its environment once, either from setEnvironment or from the engine in
 * componentComplete, and then runs the subclass's environmentSet, which connects through follow.
 */
#include "models/InfoObject.h"

#include "models/InfoEnvironment.h"
#include "models/ModelEnvironment.h"

InfoObject::InfoObject(QObject *parent) : QObject(parent) { }

void InfoObject::setEnvironment(ModelEnvironment *models, InfoEnvironment *info)
{
    // A null models leaves the object open for a later call; the first non-null one wins.
    if (!models || m_models)
        return;
    m_models = models;
    m_info = info;
    // Comes last because subclasses call db() and environment() inside it.
    environmentSet();
}

DatabaseManager *InfoObject::db() const
{
    return m_models ? m_models->modelDatabase() : nullptr;
}

void InfoObject::componentComplete()
{
    if (!m_models)
        setEnvironment(ModelEnvironment::find(this), InfoEnvironment::find(this));
}

void InfoObject::follow(const dwel::persistor::PersistorPtr &persistor,
                        std::function<void(const ObjectPtrVector &)> inserted,
                        std::function<void(const ObjectPtrVector &)> updated,
                        std::function<void(const ObjectIdVector &)> removed)
{
    using dwel::persistor::Persistor;
    if (!persistor)
        return;
    // An empty function is skipped, since calling one would throw.
    if (inserted)
        connect(persistor.data(), &Persistor::inserted, this, inserted);
    if (updated)
        connect(persistor.data(), &Persistor::updated, this,
                [updated](const ObjectPtrVector &records, int) { updated(records); });
    if (removed)
        connect(persistor.data(), &Persistor::removed, this, removed);
}

bool InfoObject::holdsId(const ObjectIdVector &ids, qint64 id)
{
    for (const QVariant &removed : ids) {
        bool isNumber = false;
        const qint64 value = removed.toLongLong(&isNumber);
        // A failed conversion yields 0, so without isNumber an id such as "abc" would match id 0.
        if (isNumber && value == id)
            return true;
    }
    return false;
}
