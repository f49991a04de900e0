#pragma once

#include <QList>
#include <QString>

// Message texts as people write them, from a fixed seed: short and long lines in English and
// Russian, emoji, links (plain, with a scheme, labelled), quoted replies, inline and fenced
// code, several lines.
QStringList sampleTexts(int count, quint32 seed);

struct HostileText
{
    const char *name;
    QString text;
};

// About 100 KB each of the inputs that make backtracking patterns blow up.
QList<HostileText> hostileTexts();
