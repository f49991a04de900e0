#pragma once

#include "ModelTestDatabase.h"

#include "models/BaseListModel.h"

#include <QSet>

#include <memory>

// One model kind for the event table: its records, how a model is made from the current inputs,
// and the events it answers.
class Scenario
{
public:
    virtual ~Scenario() = default;
    virtual bool seed(ModelTestDatabase &db) = 0;
    virtual std::unique_ptr<BaseListModel> make(ModelTestDatabase &db) = 0;
    // False for an event the scenario does not know or a write that failed.
    virtual bool apply(ModelTestDatabase &db, BaseListModel *model, const QString &event) = 0;
    virtual QSet<QByteArray> volatileRoles() const { return {}; }
    // False where insertions may grow the window past what a reload loads (a small window): the
    // reload's rows must then appear in the mirror, in order, rather than equal it.
    virtual bool reloadHoldsWholeWindow() const { return true; }
};

// The in-chat search, media strip, group members, calls and friend requests; null for another name.
std::unique_ptr<Scenario> makeMoreScenario(const QString &name);
