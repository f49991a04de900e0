#pragma once

#include <QObject>

// Microphone and camera permission checks for the interface. A Linux desktop has no such gate:
// every check answers granted at once, synchronously, before it returns — the same signals a
// platform with a permission prompt would send after the user's answer. GUI thread.
class Permissions : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void checkMicrophonePermission();
    Q_INVOKABLE void checkCameraPermission();

signals:
    void microphonePermissionGranted();
    void microphonePermissionDenied();
    void cameraPermissionGranted();
    void cameraPermissionDenied();
};
