#pragma once

#include "messenger/parsing/PeerData.h"

#include <QObject>

namespace vorlane {

// A conversation partner as an object the interface holds (the managers share it as
// QSharedPointer<Peer>). Writing peerId or type emits its change signal every time, also with an
// unchanged value. GUI thread.
class Peer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString peerId READ peerId WRITE setPeerId NOTIFY peerIdChanged)
    Q_PROPERTY(vorlane::PeerData::PeerType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(vorlane::PeerData peerData READ peerData NOTIFY peerDataChanged)

public:
    explicit Peer(QObject *parent = nullptr);
    Peer(const PeerData &data, QObject *parent = nullptr);

    QString peerId() const { return m_data.peerId; }
    PeerData::PeerType type() const { return m_data.type; }
    PeerData peerData() const { return m_data; }

    void setPeerId(const QString &peerId);
    void setType(PeerData::PeerType type);

signals:
    void peerIdChanged(const QString &newPeerId);
    void typeChanged(vorlane::PeerData::PeerType newType);
    void peerDataChanged(const vorlane::PeerData &peerData);

private:
    PeerData m_data;
};

} // namespace vorlane
