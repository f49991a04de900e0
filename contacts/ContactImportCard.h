#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace vorlane {

// A contact about to be added: its key hash with the name, organization and position that came
// with it (from a link, a card file or a friend request). A value; the interface reads it only.
class ContactImportCard
{
    Q_GADGET
    Q_PROPERTY(QByteArray pkHash MEMBER pkHash CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString organization MEMBER organization CONSTANT)
    Q_PROPERTY(QString position MEMBER position CONSTANT)

public:
    QByteArray pkHash;
    QString name;
    QString organization;
    QString position;
    // The new contact's activity time; only friend requests bring one.
    qint64 lastSeen = 0;

    Q_INVOKABLE QVariantMap toVariantMap() const;
};

} // namespace vorlane

Q_DECLARE_METATYPE(vorlane::ContactImportCard)
