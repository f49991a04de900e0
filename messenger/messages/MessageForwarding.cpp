#include "messenger/messages/MessageForwarding.h"

namespace vorlane {

MessageForwarding::MessageForwarding(DatabaseManager *db, QObject *parent)
    : QObject(parent), m_db(db)
{ }

} // namespace vorlane
