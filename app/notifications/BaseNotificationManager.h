#pragma once

#include "app/notifications/INotificationManager.h"

#include <QMap>
#include <QString>

#include <memory>

namespace notifications {

// The bookkeeping shared by the desktop back-ends: the contents of posted notifications by
// notification identifier (owned; an entry goes on click or removal, the rest with the manager),
// the click dispatch and the permission status. permissionRequested, permissionGranted and
// permissionDenied may be emitted from any thread; they and clicked are handled on this object's
// thread, which is the only one that touches the map. notify, removeById and checkPermission do
// nothing here beyond destroying a content handed to notify.
class BaseNotificationManager : public INotificationManager
{
    Q_OBJECT

public:
    explicit BaseNotificationManager(QObject *parent = nullptr);
    ~BaseNotificationManager() override;

    void notify(INotificationContent *content) override;
    void removeById(const QString &id) override;
    void checkPermission() override { }
    PermissionStatus permissionStatus() const override { return m_permissionStatus; }

    // Stores content under id, replacing (and destroying) an entry with the same id.
    void notify(INotificationContent *content, const QString &id);
    bool hasNotification(const QString &id) const { return m_contents.contains(id); }
    int notificationCount() const { return int(m_contents.size()); }

signals:
    void permissionRequested(bool granted);
    void permissionGranted();
    void permissionDenied();

protected:
    // The identifier of the first entry (in identifier order) whose message id or friend-request
    // id is itemId; empty when there is none.
    QString findIdentifier(const QString &itemId) const;
    // Removes and destroys the entry; nothing when there is none.
    void removeEntry(const QString &id);

private:
    void onClicked(const QString &id);
    void setPermission(PermissionStatus status);

    PermissionStatus m_permissionStatus = Undefined;
    QMap<QString, std::shared_ptr<INotificationContent>> m_contents;
};

} // namespace notifications
