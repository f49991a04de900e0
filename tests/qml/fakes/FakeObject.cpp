/*
 * Saves and restores writable properties down the tree of fakes; keepDefaults() has to run before
 * a test changes anything.
 */
#include "FakeObject.h"

#include <QMetaProperty>

void FakeObject::keepDefaults()
{
    const QMetaObject *meta = metaObject();
    // Starting past FakeObject's own properties leaves out objectName, which QObject declares, and
    // keeps what subclasses add.
    for (int i = FakeObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable())
            m_defaults.insert(property.name(), property.read(this));
    }
    for (FakeObject *child : findChildren<FakeObject *>(Qt::FindDirectChildrenOnly))
        child->keepDefaults();
}

void FakeObject::restoreDefaults()
{
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
        setProperty(it.key().constData(), it.value());
    for (FakeObject *child : findChildren<FakeObject *>(Qt::FindDirectChildrenOnly))
        child->restoreDefaults();
}
