#pragma once

#include "support/LogCapture.h"

#include <QString>
#include <QStringList>

// The critical lines a capture holds of one category, by default the crypto engine's.
inline QStringList criticalLines(const LogCapture &log,
                                 const QString &category = QStringLiteral("cryptoengine"))
{
    return log.messages(QtCriticalMsg, category);
}
