#pragma once

#include "foundation/logger/AbstractMessageProcessor.h"

#include <QMap>
#include <QString>

namespace dwel::logger {

// The system's log line: "<time> <type letter> <thread part><category part><fill><message>".
//
// The thread part appears once a second thread has logged: "#<n> " with the
// thread's number in order of first appearance, blanked for thread 0. The
// category part is "[<category>] ", left out for "default". With a positive
// category width limit, messages are aligned behind categories up to that width.
// Thread numbers and the category width last for the formatter's lifetime.
class PrettyFormatter : public AbstractMessageProcessor
{
public:
    // The process-wide instance, created on first use.
    static QSharedPointer<PrettyFormatter> instance();

    bool process(DebugMessage &message) override;

    void setThreadNumbering(bool enabled);
    void setCategoryWidthLimit(int limit);

private:
    QString threadPart(Qt::HANDLE threadId);
    QString alignmentFill(int categoryPartLength);

    bool m_threadNumbering = true;
    QMap<int, int> m_threadNumbers;
    int m_nextThreadNumber = 0;
    int m_categoryWidthLimit = 0;
    int m_categoryWidth = 0;
};

} // namespace dwel::logger
