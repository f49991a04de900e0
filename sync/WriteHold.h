#pragma once

class DatabaseManager;

namespace vorlane {

// The calling thread's hold of the account database's writes for the object's lifetime.
class WriteHold
{
public:
    explicit WriteHold(DatabaseManager *db);
    ~WriteHold();
    WriteHold(const WriteHold &) = delete;
    WriteHold &operator=(const WriteHold &) = delete;

private:
    DatabaseManager *m_db;
};

} // namespace vorlane
