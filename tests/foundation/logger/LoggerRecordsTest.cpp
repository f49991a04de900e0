// Log records, the processor tree and the formatters, in process.

#include "foundation/logger/AbstractMessageSink.h"
#include "foundation/logger/DebugMessage.h"
#include "foundation/logger/DefaultFormatter.h"
#include "foundation/logger/FileSink.h"
#include "foundation/logger/MessageHandler.h"
#include "foundation/logger/PrettyFormatter.h"
#include "foundation/logger/QtLogMessageFormatter.h"
#include "foundation/logger/SignalSink.h"
#include "support/TestMain.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>
#include <memory>

using namespace dwel::logger;

namespace {

// Records what reaches it and answers with a fixed result.
class RecordingProcessor : public AbstractMessageProcessor
{
public:
    // A result of false asks the handler that runs it to stop its chain. The kind is what type()
    // answers, so the same class can pose as a formatter in the tree.
    explicit RecordingProcessor(bool result = true, int kind = Plain)
        : m_result(result), m_kind(kind)
    { }
    int type() const override { return m_kind; }
    // Notes the raw text and leaves the record unchanged: formatted stays null, so a later step
    // can still tell that no real formatter ran.
    bool process(DebugMessage &message) override
    {
        seen << message.message;
        return m_result;
    }
    QStringList seen;

private:
    bool m_result;
    int m_kind;
};

// Keeps, in order, the string that text() gives for each record, so a test can see whether a sink
// wrote the raw or the formatted form.
class RecordingSink : public AbstractMessageSink
{
public:
    void write(const DebugMessage &message) override { written << text(message); }
    bool flush() override
    {
        ++flushes;
        return true;
    }
    QStringList written;
    int flushes = 0;
};

// A C string on the heap, so that a record still pointing at it after it is
// freed shows up under AddressSanitizer.
std::unique_ptr<char[]> heapString(const QByteArray &text, bool null)
{
    // Null and empty stay apart: null puts a null pointer into the context, while an empty array
    // still gives a one-byte string holding just the terminator.
    if (null)
        return nullptr;
    auto copy = std::make_unique<char[]>(size_t(text.size()) + 1);
    std::memcpy(copy.get(), text.constData(), size_t(text.size()) + 1);
    return copy;
}

DebugMessage record(const QString &text, const char *category = "default",
                    QtMsgType type = QtDebugMsg)
{
    const QMessageLogContext context("file.cpp", 7, "function", category);
    return DebugMessage(type, context, text);
}

const QString timeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");

// Takes the record by value so that formatted is filled in a copy: the caller's record can be
// const and can go through the same formatter again. The formatter is a reference because it
// carries state, such as thread numbers and the column width, from line to line.
QString prettyLine(PrettyFormatter &formatter, DebugMessage message)
{
    formatter.process(message);
    return message.formatted;
}

} // namespace

// QtTest runs each private slot as a test and takes the rows for one from the slot with the same
// name plus _data. The tests hand records straight to the processors they build instead of logging
// through qDebug().
class LoggerRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecord();
    void copyOwnsContextStrings_data();
    void copyOwnsContextStrings();
    void handlerStopsOnlyItsOwnChain();
    void flushSinksDepthFirst();
    void sinkFormatsItsOwnCopy();
    void defaultFormatterFormatsOnce();
    void qtFormatterUsesMessagePattern();
    void typeLetters_data();
    void typeLetters();
    void threadNumbering_data();
    void threadNumbering();
    void alignmentFill();
    void signalSinkCrossesThreads();
};

void LoggerRecordsTest::defaultRecord()
{
    // Together with the second reading in the last check this brackets the record's own time
    // stamp, so no exact moment is needed.
    const QDateTime before = QDateTime::currentDateTime();
    const DebugMessage message;
    QCOMPARE(message.type, QtDebugMsg);
    QCOMPARE(message.context.version, 2);
    QCOMPARE(message.context.line, 0);
    QVERIFY(!message.context.file && !message.context.function && !message.context.category);
    QVERIFY(message.formatted.isNull());
    QCOMPARE(message.threadId, QThread::currentThreadId());
    QVERIFY(message.time >= before && message.time <= QDateTime::currentDateTime());
}

void LoggerRecordsTest::copyOwnsContextStrings_data()
{
    QTest::addColumn<bool>("nullStrings");
    QTest::addColumn<QByteArray>("category");

    QTest::newRow("all strings set") << false << QByteArray("dwel.persistor.bind");
    QTest::newRow("empty category") << false << QByteArray("");
    QTest::newRow("null strings") << true << QByteArray();
}

void LoggerRecordsTest::copyOwnsContextStrings()
{
    QFETCH(bool, nullStrings);
    QFETCH(QByteArray, category);

    const QByteArray file = nullStrings ? QByteArray() : QByteArray("src/Some File.cpp");
    const QByteArray function = nullStrings ? QByteArray() : QByteArray("void f(int)");
    auto fileText = heapString(file, nullStrings);
    auto functionText = heapString(function, nullStrings);
    auto categoryText = heapString(category, nullStrings);

    QMessageLogContext context(fileText.get(), 42, functionText.get(), categoryText.get());
    // Differs from the default 2, so a copy that rebuilt its context instead of carrying the
    // version over would show.
    context.version = 3;
    const DebugMessage original(QtCriticalMsg, context, QStringLiteral("text %1"));
    // Built from a message, the record only points at the caller's strings.
    QVERIFY(original.context.category == categoryText.get());
    QVERIFY(original.context.file == fileText.get());
    QVERIFY(original.context.function == functionText.get());
    QVERIFY(original.category.isEmpty() && original.file.isEmpty() && original.function.isEmpty());

    // Three ways to gain ownership are tried while the heap strings still live: construction,
    // assignment onto a default record, and a move.
    auto copy = std::make_unique<DebugMessage>(original);
    DebugMessage assigned;
    assigned = *copy;
    DebugMessage moved(std::move(*copy));
    fileText.reset();
    functionText.reset();
    categoryText.reset();

    // Copies a record that was moved from, after the heap strings are gone. The checks expect it
    // complete, so a move must leave the source's text and pointers usable. Resetting copy next
    // then exposes any record that points into another record's arrays.
    const DebugMessage copyOfCopy(*copy);
    copy.reset();
    for (const DebugMessage *message :
         std::initializer_list<const DebugMessage *> {&assigned, &moved, &copyOfCopy}) {
        QCOMPARE(message->type, QtCriticalMsg);
        QCOMPARE(message->context.version, 3);
        QCOMPARE(message->context.line, 42);
        QCOMPARE(message->message, QStringLiteral("text %1"));
        QCOMPARE(message->time, original.time);
        QCOMPARE(message->threadId, original.threadId);
        QVERIFY(message->formatted.isNull());
        QCOMPARE(message->category, category);
        QCOMPARE(message->file, file);
        QCOMPARE(message->function, function);
        // Never null, and pointing at the record's own arrays.
        QVERIFY(message->context.category && message->context.file && message->context.function);
        // Addresses are compared, not text: a pointer into the source record would show the same
        // characters until that record is destroyed.
        QVERIFY(message->context.category == message->category.constData());
        QVERIFY(message->context.file == message->file.constData());
        QVERIFY(message->context.function == message->function.constData());
        QCOMPARE(QByteArray(message->context.category), category);
    }
}

void LoggerRecordsTest::handlerStopsOnlyItsOwnChain()
{
    auto first = QSharedPointer<RecordingProcessor>::create();
    auto stopper = QSharedPointer<RecordingProcessor>::create(false);
    auto skipped = QSharedPointer<RecordingProcessor>::create();
    auto after = QSharedPointer<RecordingProcessor>::create();

    // The tree: root holds nested and after; nested holds first, a null entry, stopper and
    // skipped. The false from stopper must keep the message from skipped but not from after, which
    // belongs to the outer chain. The null entry is passed over.
    auto nested = QSharedPointer<MessageHandler>::create();
    nested->append(first);
    nested->append(nullptr);
    nested->append(stopper);
    nested->append(skipped);
    MessageHandler root;
    root.append(nested);
    root.append(after);

    DebugMessage message = record(QStringLiteral("one"));
    QVERIFY(root.process(message));
    QCOMPARE(first->seen, QStringList {QStringLiteral("one")});
    QCOMPARE(stopper->seen, QStringList {QStringLiteral("one")});
    QCOMPARE(skipped->seen, QStringList());
    QCOMPARE(after->seen, QStringList {QStringLiteral("one")});

    // An empty handler still answers true; the count of after stays at 1 because it is no longer
    // reached.
    root.clear();
    QVERIFY(root.process(message));
    QCOMPARE(after->seen.size(), 1);
}

void LoggerRecordsTest::flushSinksDepthFirst()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("buffered.log"));

    auto fileSink = QSharedPointer<FileSink>::create(path);
    fileSink->setFormatter(nullptr);
    auto deepSink = QSharedPointer<RecordingSink>::create();
    auto topSink = QSharedPointer<RecordingSink>::create();
    // deepSink sits two handlers below root, so flushSinks() has to descend through nested and
    // then inner to get there.
    auto inner = QSharedPointer<MessageHandler>::create();
    inner->append(deepSink);
    auto nested = QSharedPointer<MessageHandler>::create();
    nested->append(fileSink);
    nested->append(inner);
    MessageHandler root;
    // Formatters and plain processors are not flushed.
    root.append(
        QSharedPointer<RecordingProcessor>::create(true, AbstractMessageProcessor::Formatter));
    root.append(nested);
    root.append(topSink);

    DebugMessage message = record(QStringLiteral("buffered line"));
    root.process(message);
    QFile reader(path);
    // One open reader serves both reads: the first finds nothing and leaves the position at 0, so
    // the second gets just what the flush brought to the file, the text plus a line end.
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.readAll(), QByteArray()); // still in the file's buffer

    root.flushSinks();
    QCOMPARE(reader.readAll(), QByteArray("buffered line\n"));
    QCOMPARE(deepSink->flushes, 1);
    QCOMPARE(topSink->flushes, 1);
}

void LoggerRecordsTest::sinkFormatsItsOwnCopy()
{
    auto pretty = QSharedPointer<RecordingSink>::create();
    pretty->setFormatter(QSharedPointer<PrettyFormatter>::create());
    auto plain = QSharedPointer<RecordingSink>::create();
    plain->setFormatter(nullptr);
    MessageHandler root;
    // pretty runs before plain, so formatting written into the shared record instead of a copy
    // would be there for plain to see.
    root.append(pretty);
    root.append(plain);

    DebugMessage message = record(QStringLiteral("raw"), "dwel.test", QtWarningMsg);
    root.process(message);
    QVERIFY(message.formatted.isNull());
    QCOMPARE(plain->written, QStringList {QStringLiteral("raw")});
    QCOMPARE(
        pretty->written,
        QStringList {message.time.toString(timeFormat) + QStringLiteral(" W [dwel.test] raw")});
}

void LoggerRecordsTest::defaultFormatterFormatsOnce()
{
    // The recording processor never sets formatted, so fresh still counts as unformatted on its
    // second pass. Only the removal of the inner formatter can then keep seen at 1.
    auto inner = QSharedPointer<RecordingProcessor>::create(false);
    DefaultFormatter formatter(inner);

    DebugMessage fresh = record(QStringLiteral("fresh"));
    QVERIFY(formatter.process(fresh)); // the inner false is not passed on
    DebugMessage done = record(QStringLiteral("done"));
    // A non-null formatted marks the record as done: the inner formatter is skipped and the text
    // kept.
    done.formatted = QStringLiteral("already");
    QVERIFY(formatter.process(done));
    QCOMPARE(inner->seen, QStringList {QStringLiteral("fresh")});
    QCOMPARE(done.formatted, QStringLiteral("already"));

    formatter.setFormatter(nullptr);
    QVERIFY(formatter.process(fresh));
    QCOMPARE(inner->seen.size(), 1);
}

void LoggerRecordsTest::qtFormatterUsesMessagePattern()
{
    qSetMessagePattern(QStringLiteral("%{type}|%{category}|%{line}|%{message}"));
    DebugMessage message = record(QStringLiteral("text"), "dwel.test", QtWarningMsg);
    QVERIFY(QtLogMessageFormatter::instance()->process(message));
    // The pattern is global to the process. It is dropped before the comparison, since a failing
    // QCOMPARE leaves the function at once.
    qSetMessagePattern(QString());
    QCOMPARE(message.formatted, QStringLiteral("warning|dwel.test|7|text"));
}

void LoggerRecordsTest::typeLetters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("letter");

    QTest::newRow("debug") << int(QtDebugMsg) << QStringLiteral(" ");
    QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral("W");
    QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral("E");
    QTest::newRow("fatal") << int(QtFatalMsg) << QStringLiteral("F");
    QTest::newRow("info") << int(QtInfoMsg) << QStringLiteral("I");
    // One past QtInfoMsg, which is 4: a value with no enumerator of its own still gets a letter.
    QTest::newRow("5") << 5 << QStringLiteral("S");
}

void LoggerRecordsTest::typeLetters()
{
    QFETCH(int, type);
    QFETCH(QString, letter);

    PrettyFormatter formatter;
    const DebugMessage message = record(QStringLiteral("m"), "default", QtMsgType(type));
    QCOMPARE(prettyLine(formatter, message),
             message.time.toString(timeFormat) + QLatin1Char(' ') + letter + QStringLiteral(" m"));
}

void LoggerRecordsTest::threadNumbering_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("expected");

    // The first thread seen gets no number. The next one shows #1 and a space, three characters,
    // and after that a line of the first thread is padded by the same three: two blanks become
    // five.
    QTest::newRow("on") << true
                        << QStringList {QStringLiteral("  a"), QStringLiteral("  #1 b"),
                                        QStringLiteral("     a")};
    QTest::newRow("off") << false
                         << QStringList {QStringLiteral("  a"), QStringLiteral("  b"),
                                         QStringLiteral("  a")};
}

void LoggerRecordsTest::threadNumbering()
{
    QFETCH(bool, enabled);
    QFETCH(QStringList, expected);

    PrettyFormatter formatter;
    formatter.setThreadNumbering(enabled);
    DebugMessage first = record(QStringLiteral("a"));
    DebugMessage second = record(QStringLiteral("b"));
    second.threadId = reinterpret_cast<Qt::HANDLE>(quintptr(first.threadId) + 64);
    QStringList tails;
    // One formatter takes the records in the order first, second, first, so the last line shows
    // what it remembered. The time has 23 characters and a space follows, so offset 24 leaves the
    // type letter onward.
    for (const DebugMessage *message :
         std::initializer_list<const DebugMessage *> {&first, &second, &first})
        tails << prettyLine(formatter, *message).mid(24);
    QCOMPARE(tails, expected);
}

void LoggerRecordsTest::alignmentFill()
{
    PrettyFormatter formatter;
    // A category part is its name plus three characters, the brackets and a space. The limit of 12
    // lets an eight-letter name (11) widen the column but not an eleven-letter one (14).
    formatter.setCategoryWidthLimit(12);
    // Category part, fill: the widest part up to the limit sets the column.
    const struct
    {
        const char *category;
        // Blanks expected between the category part and the text: the column so far less the width
        // of this part, as in 10 - 4 = 6 for "a", and 0 for a part wider than the column.
        int fill;
    } steps[] = {
        {"abc", 0}, // "[abc] " is 6 wide
        {"default", 6}, // no category part
        {"abcdefg", 0}, // 10 wide: the new column
        {"a", 6}, // "[a] " is 4 wide
        {"abcdefghijk", 0}, // 14 wide, past the limit: the column stays
        {"", 7}, // "[] " is 3 wide
        {"abcdefgh", 0}, // 11 wide: the new column
        {"default", 11},
    };
    // The rows depend on one another: the formatter keeps its column from step to step, so
    // reordering them changes the fills.
    for (const auto &step : steps) {
        const DebugMessage message = record(QStringLiteral("m"), step.category);
        const QString line = prettyLine(formatter, message);
        const QString category = qstrcmp(step.category, "default") == 0
            ? QString()
            : QStringLiteral("[%1] ").arg(QString::fromLatin1(step.category));
        QCOMPARE(line,
                 message.time.toString(timeFormat) + QStringLiteral("   ") + category
                     + QString(step.fill, QLatin1Char(' ')) + QStringLiteral("m"));
    }
}

void LoggerRecordsTest::signalSinkCrossesThreads()
{
    QThread receiverThread;
    QObject receiver;
    // The functor below runs in the thread of its context object, so moving receiver is what takes
    // the delivery to another thread.
    receiver.moveToThread(&receiverThread);
    receiverThread.start();

    SignalSink sink;
    sink.setFormatter(QSharedPointer<PrettyFormatter>::create());
    QList<DebugMessage> received;
    QMutex mutex;
    connect(
        &sink, &SignalSink::message, &receiver,
        [&](const DebugMessage &message) {
            QMutexLocker locker(&mutex);
            received << message;
        },
        Qt::QueuedConnection);

    auto category = heapString("dwel.signal", false);
    {
        const QMessageLogContext context("file.cpp", 1, "function", category.get());
        DebugMessage message(QtInfoMsg, context, QStringLiteral("across"));
        // The queued signal keeps a copy of the record in its event; the original and its context
        // end with this block, possibly before delivery.
        sink.process(message);
    }
    // Overwritten before it is freed, so a delivered record that still borrowed the text would
    // show a row of x even if the memory stays readable.
    std::memset(category.get(), 'x', std::strlen(category.get()));
    category.reset();

    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QMutexLocker locker(&mutex);
            return received.size() == 1;
        }(),
        30000);
    receiverThread.quit();
    // After wait() no other thread touches received, so the checks read it without the lock, and
    // receiver is destroyed with its thread already stopped.
    receiverThread.wait();
    QCOMPARE(received.first().category, QByteArray("dwel.signal"));
    QCOMPARE(QByteArray(received.first().context.category), QByteArray("dwel.signal"));
    QVERIFY(received.first().formatted.endsWith(QStringLiteral("I [dwel.signal] across")));
}

VORLANE_TEST_MAIN(LoggerRecordsTest)
#include "LoggerRecordsTest.moc"
