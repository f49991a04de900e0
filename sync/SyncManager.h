#pragma once

#include "api/SyncStatus.h"

#include <QObject>

class Account;
class AppSettings;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class NetworkManager;

// Device linking: whether this desktop is linked to the user's main device, and the import of
// that device's database. Linking is not built yet: the status stays Null (not linked), so the
// connection sequence treats the desktop as one that is not linked, and none of the signals is
// emitted. GUI thread.
class SyncManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status {
        Null = 0,
        NotReady = 1,
        Ready = 2,
        Uploading = 3,
        Downloading = 4,
        Extracting = 5,
        Verifying = 6,
        Importing = 7,
        Error = 8,
        Finished = 9,
        Completed = 10,
    };
    Q_ENUM(Status)

    SyncManager(AppSettings *settings, Account *account, DatabaseManager *db, NetworkManager *net,
                AvatarStorage *avatarStorage, bool needClear, QObject *parent = nullptr);

    Status status() const { return m_status; }
    // The status as the login and the connection sequence read it (the same values).
    SyncStatus syncStatus() const { return static_cast<SyncStatus>(m_status); }
    // True while the desktop is nobody's linked device.
    bool isMaster() const;

signals:
    void statusChanged();
    void syncCompleted();
    void syncRemoved();
    void syncLoginCompleted();

private:
    static_assert(int(Completed) == int(SyncStatus::Completed)
                  && int(Finished) == int(SyncStatus::Finished));

    Account *m_account;
    Status m_status = Null;
};

} // namespace vorlane
