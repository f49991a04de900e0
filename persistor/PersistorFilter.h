#pragma once

#include "persistor/Condition.h"
#include "persistor/Persistor.h"

#include <QSharedPointer>

namespace dwel::persistor {

// A persistor over its base's table and connection that sees only the rows matching a filter
// condition: every load (except loadCount) and every removal by condition is narrowed by it.
// Whole-record writes (persist, replaceById, remove of objects) act on the table as usual and are
// announced on this persistor's own signals. With an invalid filter it behaves like its base.
//
// It keeps its base's full-text index current and searches it: the entries of both are filed
// under the same persistor name.
class PersistorFilter : public Persistor
{
    Q_OBJECT

public:
    explicit PersistorFilter(const QSharedPointer<Persistor> &base);
    // On a second connection to other's database file, with the same base and filter.
    PersistorFilter(const PersistorFilter &other);

    QSharedPointer<Persistor> basePersistor() const { return m_basePersistor; }
    Condition filterCondition() const { return m_filterCondition; }
    void setFilterCondition(const Condition &condition) { m_filterCondition = condition; }
    // condition AND the filter.
    Condition unionFilterCondition(const Condition &condition) const;

    // condition AND the filter; while the rows are being removed, nothing.
    Condition readCondition(const Condition &condition) const override;

    QVariant objectValue(const ObjectPtr &obj, const Field &field) const override;
    QVariant objectValue(const ObjectPtr &obj, const QString &fieldName) const override;

    // Connects this persistor's inserted, updated, replacedById and removed to the base's.
    void propagateSignalsToBase();
    void propagateSignalsFromBase();

    using Persistor::remove;

public slots:
    bool remove(const dwel::persistor::Condition &condition) override;
    // With a valid filter: deletes the filtered rows only and emits cleared on this persistor at
    // once, outside the change dispatch; no removed is announced.
    bool removeAll() override;

protected:
    QSharedPointer<FtsTable> indexTable() const override;

private:
    bool m_loadsSuppressed = false;
    QSharedPointer<Persistor> m_basePersistor;
    Condition m_filterCondition;
};

// Forwards inserted, updated, replacedById and removed of from to the same signals of to
// (cleared is not forwarded).
void propagatePersistorSignals(Persistor *from, Persistor *to);

} // namespace dwel::persistor
