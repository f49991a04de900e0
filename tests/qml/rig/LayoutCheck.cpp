#include "LayoutCheck.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantList>

#include <cmath>

namespace {

// Sub-pixel positions round to whole pixels on screen.
constexpr qreal kInsideSlack = 0.5;

struct Walk
{
    QQuickWindow *window = nullptr;
    QStringList allowTruncated;
    QHash<QString, QList<QQuickItem *>> named;
    QStringList faults;
};

bool shown(const QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0;
}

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
    const QVariant elide = item->property("elide");
    const QVariant truncated = item->property("truncated");
    if (!elide.isValid() || !truncated.isValid() || elide.toInt() == 0 || !truncated.toBool())
        return;
    if (walk.allowTruncated.contains(item->objectName()))
        return;
    walk.faults.append(QStringLiteral("%1 is cut short: \"%2\"")
                           .arg(LayoutCheck::describe(item), item->property("text").toString()));
}

// clip: the window rectangle still visible through the clipping ancestors.
void visit(Walk &walk, QQuickItem *item, const QRectF &clip)
{
    if (!shown(item))
        return;
    const QRectF rect = LayoutCheck::windowRect(item);
    const QRectF visible = rect.intersected(clip);
    if (rect.width() > 0 && rect.height() > 0)
        checkInside(walk, item, visible);
    checkElided(walk, item);
    if (!item->objectName().isEmpty())
        walk.named[item->objectName()].append(item);
    const QRectF childClip = item->clip() ? visible : clip;
    for (QQuickItem *child : LayoutCheck::interfaceChildren(item))
        visit(walk, child, childClip);
}

bool contains(const QQuickItem *outer, const QQuickItem *inner)
{
    for (const QQuickItem *up = inner; up; up = up->parentItem())
        if (up == outer)
            return true;
    return false;
}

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
    QList<QQuickItem *> items;
    for (const QString &name : names)
        items.append(namedItem(walk, name));
    for (int i = 0; i < items.size(); ++i) {
        for (int j = i + 1; j < items.size(); ++j) {
            QQuickItem *a = items.at(i);
            QQuickItem *b = items.at(j);
            if (!a || !b || contains(a, b) || contains(b, a))
                continue;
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

} // namespace

QList<QQuickItem *> LayoutCheck::interfaceChildren(const QQuickItem *item)
{
    return item->inherits("QQuickWebEngineView") ? QList<QQuickItem *>() : item->childItems();
}

QRectF LayoutCheck::windowRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString LayoutCheck::describe(const QQuickItem *item)
{
    const auto name = [](const QQuickItem *of) {
        return of->objectName().isEmpty() ? typeName(of) : of->objectName();
    };
    const QQuickItem *parent = item->parentItem();
    return parent ? name(parent) + u'/' + name(item) : name(item);
}

QStringList LayoutCheck::check(QObject *target, const QVariantMap &expectations) const
{
    Walk walk;
    QQuickItem *top = nullptr;
    if (auto *window = qobject_cast<QQuickWindow *>(target)) {
        walk.window = window;
        // The content item's parent holds the content and the overlay of popups.
        top = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                  : window->contentItem();
    } else if (auto *item = qobject_cast<QQuickItem *>(target)) {
        walk.window = item->window();
        top = item;
    }
    if (!walk.window || !top)
        return {QStringLiteral(
            "nothing to check: the target is neither a window nor one of its items")};
    walk.allowTruncated = expectations.value(QStringLiteral("allowTruncated")).toStringList();
    visit(walk, top, QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)));
    checkApart(walk, expectations.value(QStringLiteral("apart")).toStringList());
    const QVariant tolerance = expectations.value(QStringLiteral("tolerance"));
    checkGeometry(walk, expectations.value(QStringLiteral("geometry")).toMap(),
                  tolerance.isValid() ? tolerance.toReal() : 1.0);
    return walk.faults;
}
