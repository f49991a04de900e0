/*
 * Turns a live Qt Quick item tree into a list of fault lines, in two stages. One recursive walk
 * first fills a Walk: it flattens the shown items into a list in drawing order, indexes them by
 * objectName and reports what can be judged from an item alone. The later checks read that list
 * and index, compare items with each other or with the caller's expectations, and append to the
 * same faults. They need the walk to be finished, since places in the list stand for drawing order
 * and pointers into it are kept.
 */
#include "LayoutCheck.h"

#include <QColor>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace {

// Sub-pixel positions round to whole pixels on screen.
constexpr qreal kInsideSlack = 0.5;
// Texts or a badge and its neighbour overlap when they share more than a pixel each way: the
// line boxes of texts set edge to edge only touch.
constexpr qreal kOverlapSlack = 1.0;
// What is this faint is not seen: a fading item, a covering rectangle that lets through.
constexpr qreal kUnseenOpacity = 0.05;
// Compared with a rectangle's opacity and with its colour's alpha one at a time, not with their
// product.
constexpr qreal kOpaque = 0.9;

// A visible item as drawn: its place in the order of drawing, what its clipping ancestors leave
// visible of the window and of the item, and its opacity with its ancestors'.
struct Drawn
{
    // Not owned: the tree must stay unchanged for the length of one check() call.
    QQuickItem *item = nullptr;
    // Equals the entry's index in Walk::drawn, so a check can step through everything drawn
    // between two items by counting.
    int order = 0;
    QRectF clip;
    QRectF visible;
    qreal opacity = 1;
};

// What one check() call gathers: visit() fills named and drawn, and every check appends to faults.
struct Walk
{
    QQuickWindow *window = nullptr;
    QStringList allowTruncated;
    // Several items may share a name. They stand in the order visited, a parent before its
    // children.
    QHash<QString, QList<QQuickItem *>> named;
    QList<Drawn> drawn;
    QStringList faults;
};

// isVisible() already counts hidden ancestors, while opacity() is the item's own. Ancestors of
// zero opacity within the walk need no test, because visit() does not go below an item that fails
// here.
bool shown(const QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0;
}

// Cuts the suffix the QML engine adds to generated types, then the library's own prefix:
// "QQuickRectangle_QML_7" becomes "QQuickRectangle" and then "Rectangle", and "TestHost_QMLTYPE_3"
// becomes "TestHost".
QString typeName(const QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    const int suffix = name.indexOf(QLatin1String("_QML"));
    if (suffix > 0)
        name.truncate(suffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

void checkInside(Walk &walk, const QQuickItem *item, const QRectF &visible)
{
    const QRectF window(0, 0, walk.window->width(), walk.window->height());
    // An item clipped away entirely has no part that could reach outside.
    if (visible.isEmpty())
        return;
    if (visible.left() < window.left() - kInsideSlack || visible.top() < window.top() - kInsideSlack
        || visible.right() > window.right() + kInsideSlack
        || visible.bottom() > window.bottom() + kInsideSlack) {
        walk.faults.append(QStringLiteral("%1 reaches outside the window: %2,%3 %4x%5 in %6x%7")
                               .arg(LayoutCheck::describe(item))
                               .arg(visible.x())
                               .arg(visible.y())
                               .arg(visible.width())
                               .arg(visible.height())
                               .arg(window.width())
                               .arg(window.height()));
    }
}

void checkElided(Walk &walk, const QQuickItem *item)
{
    // Read by name through the meta-object, so no private Qt type is needed. property() answers an
    // invalid QVariant for an item without such a property, and the item is passed over.
    const QVariant elide = item->property("elide");
    const QVariant truncated = item->property("truncated");
    if (!elide.isValid() || !truncated.isValid() || elide.toInt() == 0 || !truncated.toBool())
        return;
    if (walk.allowTruncated.contains(item->objectName()))
        return;
    walk.faults.append(QStringLiteral("%1 is cut short: \"%2\"")
                           .arg(LayoutCheck::describe(item), item->property("text").toString()));
}

void record(Walk &walk, QQuickItem *item, const QRectF &clip, const QRectF &visible, qreal opacity)
{
    // The size before the append is the index the new entry gets, which keeps order equal to the
    // index.
    walk.drawn.append({item, int(walk.drawn.size()), clip, visible, opacity});
}

// clip: the window rectangle still visible through the clipping ancestors; opacity: the
// ancestors' together. Items are visited in the order the scene graph draws them: children by
// their z (in the order of the child list for equal z), those of negative z before their parent.
void visit(Walk &walk, QQuickItem *item, const QRectF &clip, qreal opacity)
{
    // Returning here leaves out the whole subtree, so a hidden item is missing from named as well
    // and counts as not there for the checks by name.
    if (!shown(item))
        return;
    const QRectF rect = LayoutCheck::windowRect(item);
    const QRectF visible = rect.intersected(clip);
    // An item without a size, such as a bare parent of others, has no edges to check, yet its
    // children are still visited below.
    if (rect.width() > 0 && rect.height() > 0)
        checkInside(walk, item, visible);
    checkElided(walk, item);
    if (!item->objectName().isEmpty())
        walk.named[item->objectName()].append(item);
    // Only a clipping item narrows what its children may show; children of any other item may
    // stick out of it and keep the clip they were given.
    const QRectF childClip = item->clip() ? visible : clip;
    const qreal seen = opacity * item->opacity();
    QList<QQuickItem *> children = LayoutCheck::interfaceChildren(item);
    // The sort has to be stable, as children of equal z are drawn in the order of the child list.
    // It works on a copy of that list and leaves the item's own alone.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    bool recorded = false;
    for (QQuickItem *child : children) {
        // The item's turn comes just before its first child of z 0 or more. With children of z -1,
        // 0 and 2, the entries are the first child, the item, then the other two, each child with
        // its own subtree.
        if (!recorded && child->z() >= 0) {
            record(walk, item, clip, visible, seen);
            recorded = true;
        }
        visit(walk, child, childClip, seen);
    }
    // Reached with no children or only negative ones: the item is drawn last. Either way each
    // visited item is recorded exactly once, which checkWhole() counts on.
    if (!recorded)
        record(walk, item, clip, visible, seen);
}

// Follows the visual parents upwards from inner. An item contains itself.
bool contains(const QQuickItem *outer, const QQuickItem *inner)
{
    for (const QQuickItem *up = inner; up; up = up->parentItem())
        if (up == outer)
            return true;
    return false;
}

// Answers the first item visited under the name. A missing name is a fault and gives null, which
// callers must test; a shared name is a fault too, but the check goes on with the first item.
QQuickItem *namedItem(Walk &walk, const QString &name)
{
    const QList<QQuickItem *> items = walk.named.value(name);
    if (items.isEmpty()) {
        walk.faults.append(QStringLiteral("no visible item named %1").arg(name));
        return nullptr;
    }
    if (items.size() > 1)
        walk.faults.append(
            QStringLiteral("%1 visible items are named %2").arg(items.size()).arg(name));
    return items.first();
}

void checkApart(Walk &walk, const QStringList &names)
{
    // Nulls of missing names stay in the list, so that its indexes match those of names for the
    // fault line.
    QList<QQuickItem *> items;
    for (const QString &name : names)
        items.append(namedItem(walk, name));
    for (int i = 0; i < items.size(); ++i) {
        for (int j = i + 1; j < items.size(); ++j) {
            QQuickItem *a = items.at(i);
            QQuickItem *b = items.at(j);
            // A parent and its descendant share their area by nature. The same test skips a name
            // listed twice, as both entries are one item.
            if (!a || !b || contains(a, b) || contains(b, a))
                continue;
            // Uses the full rectangles, not the clipped ones: two items overlap here even where an
            // ancestor hides the shared part.
            const QRectF overlap
                = LayoutCheck::windowRect(a).intersected(LayoutCheck::windowRect(b));
            if (overlap.width() > kInsideSlack && overlap.height() > kInsideSlack)
                walk.faults.append(QStringLiteral("%1 and %2 overlap by %3x%4")
                                       .arg(names.at(i), names.at(j))
                                       .arg(overlap.width())
                                       .arg(overlap.height()));
        }
    }
}

// Compares just the keys the caller gave. With a tolerance of 1 and an expected x of 10, an actual
// 11 passes and 11.5 is a fault.
void checkGeometry(Walk &walk, const QVariantMap &geometry, qreal tolerance)
{
    for (auto it = geometry.cbegin(); it != geometry.cend(); ++it) {
        QQuickItem *item = namedItem(walk, it.key());
        if (!item)
            continue;
        const QRectF rect = LayoutCheck::windowRect(item);
        const QVariantMap expected = it.value().toMap();
        const QList<std::pair<const char *, qreal>> actual {
            {"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
        for (const auto &[key, value] : actual) {
            const QString name = QString::fromLatin1(key);
            if (!expected.contains(name))
                continue;
            const qreal wanted = expected.value(name).toReal();
            if (std::abs(value - wanted) > tolerance)
                walk.faults.append(QStringLiteral("%1 has %2 %3, expected %4")
                                       .arg(it.key(), name)
                                       .arg(value)
                                       .arg(wanted));
        }
    }
}

// Each named item is drawn whole: its clipping ancestors leave all of it in sight.
void checkWhole(Walk &walk, const QStringList &names)
{
    for (const QString &name : names) {
        QQuickItem *item = namedItem(walk, name);
        if (!item)
            continue;
        // Always finds an entry: visit() puts an item into named and into drawn in the same call,
        // and the item came from named.
        const auto drawn = std::find_if(walk.drawn.cbegin(), walk.drawn.cend(),
                                        [item](const Drawn &d) { return d.item == item; });
        const QRectF rect = LayoutCheck::windowRect(item);
        const QRectF &visible = drawn->visible;
        if (visible.left() > rect.left() + kInsideSlack || visible.top() > rect.top() + kInsideSlack
            || visible.right() < rect.right() - kInsideSlack
            || visible.bottom() < rect.bottom() - kInsideSlack)
            walk.faults.append(
                QStringLiteral("%1 is cut by a clipping ancestor: %2x%3 of %4x%5 in sight")
                    .arg(name)
                    .arg(visible.width())
                    .arg(visible.height())
                    .arg(rect.width())
                    .arg(rect.height()));
    }
}

// Edges that share a pixel or less do not count: boxes 20 high at y 0 and y 19 share one pixel and
// pass, at y 18 they share two and overlap.
bool overlapping(const QRectF &a, const QRectF &b)
{
    const QRectF overlap = a.intersected(b);
    return overlap.width() > kOverlapSlack && overlap.height() > kOverlapSlack;
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit")
        || item->inherits("QQuickTextInput");
}

// Where the text of a text item is drawn, in window coordinates: its content's size placed in
// the padded box by the alignment it is drawn with. Empty for no text.
QRectF paintedText(const QQuickItem *item)
{
    if (item->property("text").toString().trimmed().isEmpty())
        return {};
    // A fully transparent text takes room but shows nothing, so it cannot collide with another.
    if (item->property("color").value<QColor>().alphaF() == 0)
        return {};
    const qreal width = item->property("contentWidth").toReal();
    const qreal height = item->property("contentHeight").toReal();
    const qreal left = item->property("leftPadding").toReal();
    const qreal right = item->property("rightPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal bottom = item->property("bottomPadding").toReal();
    // The effective alignment is the one after mirroring for right-to-left layouts, so the text is
    // placed where it is really drawn.
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    // In a box 200 wide with paddings of 10 and content of 80, x is 10 at the left, 200 - 10 - 80
    // = 110 at the right and 10 + (200 - 20 - 80) / 2 = 60 in the centre. Content wider than the
    // box gives an x left of the padding for the last two.
    qreal x = left;
    if (horizontal & Qt::AlignRight)
        x = item->width() - right - width;
    else if (horizontal & Qt::AlignHCenter)
        x = left + (item->width() - left - right - width) / 2;
    qreal y = top;
    if (vertical & Qt::AlignBottom)
        y = item->height() - bottom - height;
    else if (vertical & Qt::AlignVCenter)
        y = top + (item->height() - top - bottom - height) / 2;
    return item->mapRectToScene(QRectF(x, y, width, height));
}

// One rectangle has to hide the whole area by itself; two that cover half each do not count. Its
// clipped part is what is compared, grown by the rounding slack on each side.
bool isOpaqueCover(const Drawn &drawn, const QRectF &area)
{
    if (!drawn.item->inherits("QQuickRectangle") || drawn.opacity < kOpaque)
        return false;
    if (drawn.item->property("color").value<QColor>().alphaF() < kOpaque)
        return false;
    return drawn.visible.adjusted(-kInsideSlack, -kInsideSlack, kInsideSlack, kInsideSlack)
        .contains(area);
}

void checkTextOverText(Walk &walk)
{
    struct Painted
    {
        // Points into walk.drawn, which must not grow while texts is in use.
        const Drawn *drawn;
        QRectF text;
    };
    QList<Painted> texts;
    for (const Drawn &drawn : std::as_const(walk.drawn)) {
        if (!isText(drawn.item) || drawn.opacity < kUnseenOpacity)
            continue;
        // A text may run out of its box, unless the item clips it; a text input scrolls its
        // text within its box and draws nothing outside.
        QRectF text = paintedText(drawn.item).intersected(drawn.clip);
        if (drawn.item->clip() || drawn.item->inherits("QQuickTextInput"))
            text = text.intersected(LayoutCheck::windowRect(drawn.item));
        if (text.width() > kOverlapSlack && text.height() > kOverlapSlack)
            texts.append({&drawn, text});
    }
    // texts keeps the drawing order of walk.drawn, so the entry at upper is always drawn after the
    // one at lower.
    for (int lower = 0; lower < texts.size(); ++lower) {
        for (int upper = lower + 1; upper < texts.size(); ++upper) {
            const QRectF overlap = texts.at(lower).text.intersected(texts.at(upper).text);
            if (overlap.width() <= kOverlapSlack || overlap.height() <= kOverlapSlack)
                continue;
            const int from = texts.at(lower).drawn->order;
            const int to = texts.at(upper).drawn->order;
            bool covered = false;
            // Only what is drawn strictly between the two can hide the lower text and leave the
            // upper one in sight.
            for (int between = from + 1; between < to && !covered; ++between)
                covered = isOpaqueCover(walk.drawn.at(between), overlap);
            if (covered)
                continue;
            walk.faults.append(QStringLiteral("%1 is drawn over %2 by %3x%4: \"%5\" over \"%6\"")
                                   .arg(LayoutCheck::describe(texts.at(upper).drawn->item),
                                        LayoutCheck::describe(texts.at(lower).drawn->item))
                                   .arg(overlap.width())
                                   .arg(overlap.height())
                                   .arg(texts.at(upper).drawn->item->property("text").toString(),
                                        texts.at(lower).drawn->item->property("text").toString()));
        }
    }
}

// Something is seen of the item: a text, a picture, a filled or outlined rectangle.
bool drawsSomething(const Drawn &drawn)
{
    const QQuickItem *item = drawn.item;
    // An item without this flag draws nothing itself, only its children do, and those have entries
    // of their own.
    if (!item->flags().testFlag(QQuickItem::ItemHasContents) || drawn.opacity < kUnseenOpacity)
        return false;
    if (isText(item))
        return !paintedText(item).isEmpty();
    if (item->inherits("QQuickRectangle")) {
        const QObject *border = item->property("border").value<QObject *>();
        return item->property("color").value<QColor>().alphaF() > 0
            || (border && border->property("width").toReal() > 0);
    }
    // Any other item with contents, such as an image, is taken as seen without looking at what it
    // holds.
    return true;
}

void checkBadges(Walk &walk)
{
    for (const Drawn &badge : std::as_const(walk.drawn)) {
        if (!badge.item->objectName().endsWith(QLatin1String("Badge"))
            || badge.opacity < kUnseenOpacity || !badge.item->parentItem())
            continue;
        const QQuickItem *marked = badge.item->parentItem();
        // Items drawn before the badge cannot hide it. A badge of negative z is drawn before its
        // parent, so the parent itself is then among the later items.
        for (int later = badge.order + 1; later < walk.drawn.size(); ++later) {
            const Drawn &other = walk.drawn.at(later);
            // Skips the badge's own content, which belongs on top of it, and everything outside
            // the marked parent, such as a popup that rightly covers both.
            if (contains(badge.item, other.item) || !contains(marked, other.item))
                continue;
            if (drawsSomething(other) && overlapping(badge.visible, other.visible))
                walk.faults.append(
                    QStringLiteral("%1 is drawn under %2")
                        .arg(LayoutCheck::describe(badge.item), LayoutCheck::describe(other.item)));
        }
    }
}

} // namespace

// The view itself is still visited and checked, only its children are left out. The type is asked
// for by name, so this file needs no web engine header.
QList<QQuickItem *> LayoutCheck::interfaceChildren(const QQuickItem *item)
{
    return item->inherits("QQuickWebEngineView") ? QList<QQuickItem *>() : item->childItems();
}

// For a rotated item this is the upright rectangle around it.
QRectF LayoutCheck::windowRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString LayoutCheck::describe(const QQuickItem *item)
{
    // Gives "header/Text" for an unnamed text in an item named header. An item without a parent
    // gets its own name alone.
    const auto name = [](const QQuickItem *of) {
        return of->objectName().isEmpty() ? typeName(of) : of->objectName();
    };
    const QQuickItem *parent = item->parentItem();
    return parent ? name(parent) + u'/' + name(item) : name(item);
}

QStringList LayoutCheck::check(QObject *target, const QVariantMap &expectations) const
{
    // All state of a check lives here, so calls do not affect each other.
    Walk walk;
    QQuickItem *top = nullptr;
    if (auto *window = qobject_cast<QQuickWindow *>(target)) {
        walk.window = window;
        // The content item's parent holds the content and the overlay of popups.
        top = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                  : window->contentItem();
    } else if (auto *item = qobject_cast<QQuickItem *>(target)) {
        // Null for an item that is in no window, which the test below turns into a fault line.
        // Checking an item covers its subtree alone: clips and opacities of its ancestors are not
        // counted.
        walk.window = item->window();
        top = item;
    }
    if (!walk.window || !top)
        return {QStringLiteral(
            "nothing to check: the target is neither a window nor one of its items")};
    walk.allowTruncated = expectations.value(QStringLiteral("allowTruncated")).toStringList();
    // The first clip is far larger than any window. Starting from the window's own rectangle would
    // cut off exactly what checkInside() looks for.
    visit(walk, top, QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)), 1);
    checkTextOverText(walk);
    checkBadges(walk);
    checkApart(walk, expectations.value(QStringLiteral("apart")).toStringList());
    checkWhole(walk, expectations.value(QStringLiteral("whole")).toStringList());
    // Tested for being there rather than for its value, so that a tolerance of 0 is kept and asks
    // for exact numbers.
    const QVariant tolerance = expectations.value(QStringLiteral("tolerance"));
    checkGeometry(walk, expectations.value(QStringLiteral("geometry")).toMap(),
                  tolerance.isValid() ? tolerance.toReal() : 1.0);
    return walk.faults;
}
