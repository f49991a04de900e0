// A migration that is killed half-way: its one step empties the contacts table, says "changed" on
// standard output and then waits to be killed with SIGKILL.

#include "database/migrations/Migrator.h"

#include "persistor/PersistorDatabase.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

class StuckStep : public IMigration
{
public:
    explicit StuckStep(const QString &path) : m_path(path) { }
    bool execute() override
    {
        auto database = dwel::persistor::PersistorDatabase::createDatabase(m_path);
        if (!database->open() || !database->exec("DELETE FROM contacts;"))
            return false;
        std::fputs("changed\n", stdout);
        std::fflush(stdout);
        QThread::sleep(120);
        return false;
    }

private:
    QString m_path;
};

class StuckMigrator : public Migrator
{
public:
    explicit StuckMigrator(const QString &path) : Migrator(path), m_path(path) { }

protected:
    std::unique_ptr<IMigration> createMigration(int) const override
    {
        return std::make_unique<StuckStep>(m_path);
    }

private:
    QString m_path;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    StuckMigrator migrator(path);
    if (!migrator.needMigration())
        return 3;
    migrator.migrate();
    return 1;
}
