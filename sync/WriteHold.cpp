#include "sync/WriteHold.h"

#include "database/DatabaseManager.h"

namespace vorlane {

WriteHold::WriteHold(DatabaseManager *db) : m_db(db)
{
    m_db->holdWrites();
}

WriteHold::~WriteHold()
{
    m_db->releaseWrites();
}

} // namespace vorlane
