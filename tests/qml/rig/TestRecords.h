#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TestDatabase;

// The Records singleton of vorlane.test: the account database the models and Info objects of
// the test read (the fake messenger's, or the real messenger's), written by table name with
// fields by record field name ({"pkHash": ..., "name": ...}), each write returning once the
// models were told, and read back with SQL. A failed call returns false (or an empty list)
// and leaves its reason in error.
class TestRecords : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    TestRecords(TestDatabase *database, QObject *parent = nullptr);

    QString error() const { return m_error; }

    // records: one field map, or a list of them.
    Q_INVOKABLE bool store(const QString &table, const QVariant &records);
    Q_INVOKABLE bool remove(const QString &table, const QVariant &records);
    Q_INVOKABLE bool clear(const QString &table);
    // Every table emptied.
    Q_INVOKABLE bool clearAll();
    Q_INVOKABLE QVariantList query(const QString &sql);

signals:
    void errorChanged();

private:
    bool write(const QString &table, const QVariant &records, bool store);
    bool fail(const QString &error);

    TestDatabase *m_database;
    QString m_error;
};
