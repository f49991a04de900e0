#pragma once

#include "support/JsonLineProcess.h"

#include <QObject>
#include <QString>

namespace vorlane::calls {
class WebRtcCall;
}

// A call page on aiortc (gateway_media.py page) bound to a bridge: what the bridge sends the
// page goes to the script, what the script reports comes back through the bridge's slots,
// as the page's web channel would carry it. The script does real WebRTC, so the gateway
// gets real offers and answers and media can flow.
class AiortcCallPage : public QObject
{
    Q_OBJECT

public:
    explicit AiortcCallPage(vorlane::calls::WebRtcCall *call, QObject *parent = nullptr);

    bool start(QString *error);
    JsonLineProcess &script() { return m_script; }
    // An offer of a throwaway connection; empty when none came in time.
    QString makeOffer();

private:
    void relay(const QJsonObject &event);

    vorlane::calls::WebRtcCall *m_call;
    JsonLineProcess m_script;
};
