/*
 * Builds each suffix list once, on its accessor's first call, and returns a reference to that same
 * list from then on.
 */
#include "messenger/parsing/MediaFileNames.h"

namespace vorlane::MediaFileNames {

const QStringList &pictureSuffixes()
{
    static const QStringList suffixes {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("png"), QStringLiteral("gif"),
                                       QStringLiteral("heic")};
    return suffixes;
}

const QStringList &videoSuffixes()
{
    // A plain contains() is case-sensitive: "mp4" is found here, "MP4" is not.
    static const QStringList suffixes {QStringLiteral("3gp"),  QStringLiteral("mp4"),
                                       QStringLiteral("webm"), QStringLiteral("ts"),
                                       QStringLiteral("mkv"),  QStringLiteral("mov")};
    return suffixes;
}

} // namespace vorlane::MediaFileNames
