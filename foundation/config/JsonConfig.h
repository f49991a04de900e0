#pragma once

#include "foundation/config/Config.h"

#include <memory>

namespace dwel::config {

class JsonConfigPrivate;

// Configuration in a JSON file holding one object. A dotted key is a path
// through nested objects ("user.name"); on reading, a segment may also be an
// index into an array ("list.1"). Empty segments are ignored ("a..b" is
// "a.b"), and the empty key reads the whole configuration as a map.
//
// The file is read once, at construction. setValue() emits valueChanged() only
// when the value differs from the stored one, and a change is written by itself
// when control returns to the event loop of the object's thread: the changes of
// one turn of the loop go in one write, so a crash or a kill after that turn
// loses none of them. The whole object is written, indented, atomically
// (QSaveFile), so a crash mid-write leaves the previous file; also on sync() and
// on destruction. A file that exists but cannot be read or parsed, or whose top
// level is no object, is logged and gives an empty configuration; it is left
// untouched until a value is set. Failed writes are logged and the values stay
// in memory, to be written with the next change.
class JsonConfig : public Config
{
    Q_OBJECT
public:
    explicit JsonConfig(const QString &path, QObject *parent = nullptr);
    ~JsonConfig() override;

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override;

public slots:
    void setValue(const QString &key, const QVariant &value) override;
    void sync() override;

private:
    // The queued write of the changes of a turn.
    void writeChanges();

    const std::unique_ptr<JsonConfigPrivate> m_d;
    bool m_writeQueued = false;
};

} // namespace dwel::config
