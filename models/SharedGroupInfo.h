/*
 * Exposes one group's shared GroupInfo to QML through a handle whose key is the uuid. Setting the
 * uuid moves the hold to that group, and infoChanged is emitted only if the object differs.
 */
#pragma once

#include "models/GroupInfo.h"
#include "models/SharedInfoHandle.h"

#include <QString>

// The shared GroupInfo of one group, by uuid.
class SharedGroupInfo : public SharedInfoHandle
{
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(GroupInfo *info READ info NOTIFY infoChanged)

public:
    explicit SharedGroupInfo(QObject *parent = nullptr);

    QString uuid() const { return key(); }
    void setUuid(const QString &uuid);
    GroupInfo *info() const;

signals:
    void uuidChanged();
    void infoChanged();

protected:
    InfoObject *holdFrom(InfoCache &cache, const QString &key) override;
    void objectChanged() override { emit infoChanged(); }
};
