#include "messenger/parsing/Peer.h"

namespace vorlane {

Peer::Peer(QObject *parent) : QObject(parent) { }

Peer::Peer(const PeerData &data, QObject *parent) : QObject(parent), m_data(data) { }

void Peer::setPeerId(const QString &peerId)
{
    m_data.peerId = peerId;
    emit peerIdChanged(peerId);
    emit peerDataChanged(m_data);
}

void Peer::setType(PeerData::PeerType type)
{
    m_data.type = type;
    emit typeChanged(type);
    emit peerDataChanged(m_data);
}

} // namespace vorlane
