#pragma once

#include <QObject>
#include <QString>

class Account;
class DatabaseManager;

namespace vorlane {

class NetworkManager;

// Calls of the account. Not built yet: the connection sequence's calls are logged and do
// nothing, and quickCallAnswer() is never emitted. GUI thread.
class CallManager : public QObject
{
    Q_OBJECT

public:
    CallManager(Account *account, DatabaseManager *db, NetworkManager *net,
                QObject *parent = nullptr);

    void setIsMaster(bool isMaster) { m_isMaster = isMaster; }
    void loadGroupCalls(const QString &groupUuid);
    void checkUnsentCallReports();

signals:
    void quickCallAnswer(const QString &message, const QString &pkHash);

private:
    bool m_isMaster = false;
};

} // namespace vorlane
