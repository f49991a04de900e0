#pragma once

#include "models/InfoObject.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>

class InfoCache;

// A hold of one shared Info object of the engine's InfoCache, for an item a list makes by the
// dozen: the item declares a handle per person, group or message it shows, and reads the shared
// object as the handle's info. The hold follows the key and ends with the handle. The cache is
// the engine's, found as the document begins the handle (before any binding runs, so that info
// is never null in the document: the blank object until a key is set), or given with setCache;
// outside an engine info is null until then. A subclass names the key and the type of info.
class SharedInfoHandle : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    ~SharedInfoHandle() override;

    void setCache(InfoCache *cache);

    void classBegin() override;
    void componentComplete() override { }

protected:
    explicit SharedInfoHandle(QObject *parent);

    QString key() const { return m_key; }
    // True when the key changed.
    bool setKey(const QString &key);
    InfoObject *object() const { return m_object; }
    virtual InfoObject *holdFrom(InfoCache &cache, const QString &key) = 0;
    virtual void objectChanged() = 0;

private:
    void hold();
    void release();

    QPointer<InfoCache> m_cache;
    QString m_key;
    QPointer<InfoObject> m_object;
};
