#pragma once

#include <QObject>

// Microphone and camera permission checks for the interface. A Linux desktop has no such gate:
// every check answers at once, synchronously, before it returns — the same signals a platform
// with a permission prompt would send after the user's answer. The answer is granted unless a
// test set granted to false to see the refusals. GUI thread.
class Permissions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool granted READ granted WRITE setGranted NOTIFY grantedChanged)

public:
    using QObject::QObject;

    bool granted() const { return m_granted; }
    void setGranted(bool granted);

    Q_INVOKABLE void checkMicrophonePermission();
    Q_INVOKABLE void checkCameraPermission();

signals:
    void grantedChanged();
    void microphonePermissionGranted();
    void microphonePermissionDenied();
    void cameraPermissionGranted();
    void cameraPermissionDenied();

private:
    bool m_granted = true;
};
