#pragma once

#include <QObject>

// The target of queued invocations on the database thread of a DatabaseManager. It has no parent
// and deletes itself when its thread finishes.
class DbWorker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};
