#pragma once

// qmllint's description of the module dwel.vorlane.controls (see QmlLintTypes.h).

#include <QtQml/qqmlregistration.h>

namespace linttypes {

struct MenuPlacementType
{
    Q_GADGET
    QML_FOREIGN(MenuPlacement)
    QML_NAMED_ELEMENT(MenuPlacement)
};

struct WindowFocusType
{
    Q_GADGET
    QML_FOREIGN(WindowFocus)
    QML_NAMED_ELEMENT(WindowFocus)
};

struct MultiSelectListViewControllerType
{
    Q_GADGET
    QML_FOREIGN(MultiSelectListViewController)
    QML_NAMED_ELEMENT(MultiSelectListViewController)
};

} // namespace linttypes
