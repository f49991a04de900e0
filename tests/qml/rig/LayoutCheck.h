#pragma once

#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>

class QQuickItem;
class QQuickWindow;

// Numeric checks of a laid-out window, the LayoutCheck singleton of vorlane.test. check() walks
// every visible item of the window (the content and the overlay of popups) and answers one
// line per fault, none when the layout holds:
// - the part of an item that its clipping ancestors leave visible lies inside the window;
// - a visible text with an elide mode is not truncated, unless its objectName is in
//   "allowTruncated";
// - no two items named in "apart" (objectNames) overlap, unless one contains the other;
// - each item named in "whole" is drawn whole: its clipping ancestors hide no part of it;
// - each item named in "geometry" ({name: {x, y, width, height}}, window coordinates, any of
//   the four) lies there within "tolerance" pixels (1 by default);
// - no text is drawn over another text: where the painted texts of two items overlap, an opaque
//   rectangle drawn between them must cover the overlap (as a popup's or a list's background
//   covers what lies under it), or it is a fault;
// - a badge (an item whose objectName ends in "Badge") is drawn over what it marks: no item
//   that draws something, under the badge's parent and overlapping the badge, is drawn after it.
// A name in "apart", "whole" or "geometry" that no visible item has is a fault too. GUI thread.
class LayoutCheck : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // target: a window, or an item of the window to check.
    Q_INVOKABLE QStringList check(QObject *target, const QVariantMap &expectations = {}) const;

    // The item's rectangle in window coordinates.
    static QRectF windowRect(const QQuickItem *item);
    // A short name for fault lines: the objectName, else the type, with its parent's.
    static QString describe(const QQuickItem *item);
    // The children a walk over the interface goes into. A web view's are the web engine's own
    // items, whose type information lives in its library out of the sanitizers' sight (a call
    // on one is taken for a call on a wrong type); the page inside is no interface of ours.
    static QList<QQuickItem *> interfaceChildren(const QQuickItem *item);
};
