#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace vorlane {

// A conversation partner as a value: a user by key hash or a group by its uuid. Lists of it name
// the receivers of a message or a forward. Equal when type and id are equal (exact text).
class PeerData
{
    Q_GADGET
    Q_PROPERTY(PeerType type MEMBER type)
    Q_PROPERTY(QString peerId MEMBER peerId)

public:
    // The spelling "Unkown" is the one the interface documents use.
    enum PeerType {
        PeerTypeUnkown = 0,
        PeerTypeUser = 1,
        PeerTypeGroup = 2,
    };
    Q_ENUM(PeerType)

    PeerType type = PeerTypeUnkown;
    QString peerId;

    friend bool operator==(const PeerData &a, const PeerData &b)
    {
        return a.type == b.type && a.peerId == b.peerId;
    }
    friend bool operator!=(const PeerData &a, const PeerData &b) { return !(a == b); }
};

} // namespace vorlane

Q_DECLARE_METATYPE(vorlane::PeerData)
