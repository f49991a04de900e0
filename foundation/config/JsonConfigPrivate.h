#pragma once

#include "foundation/config/AbstractConfigPrivate.h"

#include <QJsonObject>

namespace dwel::config {

class JsonConfig;

// The in-memory object behind a JsonConfig and the file it is kept in.
class JsonConfigPrivate : public AbstractConfigPrivate
{
public:
    JsonConfigPrivate(JsonConfig *owner, const QString &path);

    QVariant value(const QString &key, const QVariant &defaultValue) const override;
    bool setValue(const QString &key, const QVariant &value) override;
    void sync() override;
    // Whether a value was set since the file was last written.
    bool hasUnwrittenChanges() const { return m_unwritten; }

private:
    void load();
    bool setAsideUnloadedFile();

    const QString m_path;
    QJsonObject m_root;
    // Set while the file on disk could not be loaded and nothing has been set
    // since: writing then would only destroy what is there.
    bool m_keepFile = false;
    // Set while the file on disk could not be loaded and has not been copied aside yet: the
    // first write keeps it as "<name>.corrupt-<time>" so that nothing of it is lost.
    bool m_unloaded = false;
    bool m_unwritten = false;
};

} // namespace dwel::config
