#include "app/platform/Permissions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPermissions, "permissions")

void Permissions::checkMicrophonePermission()
{
    qCDebug(lcPermissions) << "void Permissions::checkMicrophonePermission()";
    emit microphonePermissionGranted();
}

void Permissions::checkCameraPermission()
{
    qCDebug(lcPermissions) << "void Permissions::checkCameraPermission()";
    emit cameraPermissionGranted();
}
