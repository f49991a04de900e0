#pragma once

#include "program/CallWebEngine.h"

#include <QObject>

// The web engine module's one object: Qt WebEngine for Qt Quick, the "image" URL scheme and its
// handler on the default web profile.
class CallWebEnginePlugin : public QObject, public CallWebEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VORLANE_CALL_WEB_ENGINE_IID)
    Q_INTERFACES(CallWebEngine)

public:
    void initialize() override;
    void serveAvatars(const std::function<vorlane::calls::AvatarUrlFile(const QUrl &)> &lookup,
                      QObject *owner) override;

private:
    bool m_initialized = false;
};
