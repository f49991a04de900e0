#include "program/QmlUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextBoundaryFinder>
#include <QUrl>

Q_LOGGING_CATEGORY(lcQmlUtils, "qmlutils")

QmlUtils *QmlUtils::instance()
{
    static QmlUtils *utils = new QmlUtils;
    return utils;
}

bool QmlUtils::pathsIsFolders(const QStringList &paths) const
{
    return std::all_of(paths.cbegin(), paths.cend(), [](const QString &path) {
        const QString local
            = QDir::toNativeSeparators(QUrl(path, QUrl::TolerantMode).toLocalFile());
        return !local.isEmpty() && QFileInfo(local).isDir();
    });
}

int QmlUtils::previousGraphemeBoundary(const QString &text, int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return int(finder.toPreviousBoundary());
}

int QmlUtils::graphemeCount(const QString &text) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool QmlUtils::openSystemSettings(const QString &section) const
{
    qCDebug(lcQmlUtils) << "openSystemSettings"
                        << "No system settings pane on this platform for" << section;
    return false;
}

bool QmlUtils::openSystemSettings() const
{
    return openSystemSettings(QString());
}

bool QmlUtils::isOnline(const QDateTime &dateTime) const
{
    return dateTime.msecsTo(QDateTime::currentDateTime()) < kOnlineWindowMs;
}
