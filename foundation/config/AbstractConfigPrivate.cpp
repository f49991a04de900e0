#include "foundation/config/AbstractConfigPrivate.h"

#include "foundation/config/Config.h"

namespace dwel::config {

AbstractConfigPrivate::AbstractConfigPrivate(Config *owner) : m_owner(owner) { }

AbstractConfigPrivate::~AbstractConfigPrivate() = default;

void AbstractConfigPrivate::change(const QString &key, const QVariant &value)
{
    // A missing key reads as an invalid QVariant, so setting an invalid value
    // on a missing key changes nothing.
    if (this->value(key, QVariant()) == value)
        return;
    if (setValue(key, value))
        emit m_owner->valueChanged(key, value);
}

} // namespace dwel::config
