#include "app/platform/Permissions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPermissions, "permissions")

void Permissions::setGranted(bool granted)
{
    if (m_granted == granted)
        return;
    m_granted = granted;
    emit grantedChanged();
}

void Permissions::checkMicrophonePermission()
{
    qCDebug(lcPermissions) << "checkMicrophonePermission" << m_granted;
    if (m_granted)
        emit microphonePermissionGranted();
    else
        emit microphonePermissionDenied();
}

void Permissions::checkCameraPermission()
{
    qCDebug(lcPermissions) << "checkCameraPermission" << m_granted;
    if (m_granted)
        emit cameraPermissionGranted();
    else
        emit cameraPermissionDenied();
}
