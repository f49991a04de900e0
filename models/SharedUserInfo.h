/*
 * Offers a document the cache's shared object for a person: writing pkHash moves the hold, and
 * info is announced only when the object behind it is another one.
 */
#pragma once

#include "models/SharedInfoHandle.h"
#include "models/UserInfo.h"

#include <QString>

// The shared UserInfo of one person, by key hash.
class SharedUserInfo : public SharedInfoHandle
{
    Q_OBJECT
    Q_PROPERTY(QString pkHash READ pkHash WRITE setPkHash NOTIFY pkHashChanged)
    Q_PROPERTY(UserInfo *info READ info NOTIFY infoChanged)

public:
    explicit SharedUserInfo(QObject *parent = nullptr);

    // The hash lives in the base as its key, so there is no second copy to keep in step.
    QString pkHash() const { return key(); }
    void setPkHash(const QString &pkHash);
    UserInfo *info() const;

signals:
    void pkHashChanged();
    void infoChanged();

protected:
    InfoObject *holdFrom(InfoCache &cache, const QString &key) override;
    void objectChanged() override { emit infoChanged(); }
};
