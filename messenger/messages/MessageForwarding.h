#pragma once

#include <QObject>

class DatabaseManager;

namespace vorlane {

// The selection of messages to forward. Not built yet. GUI thread.
class MessageForwarding : public QObject
{
    Q_OBJECT

public:
    explicit MessageForwarding(DatabaseManager *db, QObject *parent = nullptr);

private:
    DatabaseManager *m_db;
};

} // namespace vorlane
