#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt log message while it lives, from any thread. Silent swallows the
// messages; PassOn also hands each one to the handler installed before, so it still
// reaches the test's output. One capture at a time: a second one while another lives
// aborts the program. Create it after QtTest has installed its handler (in a test
// function or initTestCase, not in the test object's constructor).
class LogCapture
{
public:
    enum Forwarding { Silent, PassOn };

    struct Entry
    {
        QtMsgType type;
        QString category; // "default" for messages without one
        QString message;
    };

    explicit LogCapture(Forwarding forwarding = Silent);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const;
    // Each entry as "category: message".
    QStringList lines() const;
    // The messages of type in category.
    QStringList messages(QtMsgType type, const QString &category) const;
    // The messages that contain fragment.
    QStringList matching(const QString &fragment) const;
    bool contains(const QString &fragment) const;
    // Index in entries() of the first message containing fragment, or -1.
    qsizetype indexOf(const QString &fragment) const;

    void clear();
    // Prints what was collected to stderr, for a failed test.
    void dump() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    const Forwarding m_forwarding;
    QtMessageHandler m_previous = nullptr;
    QList<Entry> m_entries;
};
