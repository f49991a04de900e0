/*
 * Supplies the base constructor and a sync() that does nothing.
 */
#include "foundation/config/Config.h"

namespace dwel::config {

Config::Config(QObject *parent) : QObject(parent) { }

void Config::sync() { }

} // namespace dwel::config
