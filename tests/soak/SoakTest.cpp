// Three running test builds of the program exchange messages through the stand-in server behind
// nginx with nchan: A and B write to each other, and all three to a group of theirs, texts of
// 1 B to 64 KiB, files, edits, removals and reads, while the server fails a share of all
// requests, nginx is paused and resumed and the programs are killed and started again, all
// drawn from a fixed seed. At the end every message composed is at each of its receivers
// exactly once with its content, delivered (and read where the receiver showed it) at its
// sender, no row is doubled, every database is whole after every kill, and no program's memory
// grew with the work. The run's size comes from the environment (see the README) and its
// figures are printed.
#include "api/StandInServer.h"
#include "program/ProgramInstance.h"
#include "support/EventServers.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

constexpr int kUsers = 3; // A, B and C; C writes only to the group
constexpr int kLoaded = 4;
constexpr int kError = 6;
constexpr int kCheckEveryMs = 2000;

int environmentNumber(const char *name, int fallback, int least = 1)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= least ? value : fallback;
}

// What the run is made of; VORLANE_SOAK_MESSAGES sets its length, the rest follows from it.
struct SoakSize
{
    int messages = environmentNumber("VORLANE_SOAK_MESSAGES", 500);
    quint32 seed = quint32(environmentNumber("VORLANE_SOAK_SEED", 1));
    int faultPercent = environmentNumber("VORLANE_SOAK_FAULT_PERCENT", 10);
    // VORLANE_SOAK_KILLS=0 keeps every program running from the start to the end, so that its
    // memory is measured over the whole run.
    int kills = std::min(environmentNumber("VORLANE_SOAK_KILLS", std::max(1, messages / 2500), 0),
                         messages - messages / 10);
    int pauses = std::max(1, messages / 2000);
    qint64 largestFile = messages >= 5000 ? qint64(4) << 20 : qint64(1) << 20;
    // Memory is compared with its value this many steps into the run (a fifth of a short run),
    // and for a program started again, as many steps after its start.
    int memoryBaseAt = std::min(1000, messages / 5);
};

QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Key hashes in one alphabet, whichever a row holds.
QString normalHash(QString hash)
{
    hash.replace(QLatin1Char('+'), QLatin1Char('-')).replace(QLatin1Char('/'), QLatin1Char('_'));
    while (hash.endsWith(QLatin1Char('=')))
        hash.chop(1);
    return hash;
}

// A size between 1 and limit, spread evenly over its orders of magnitude.
qint64 spreadSize(QRandomGenerator &random, qint64 limit)
{
    return std::clamp<qint64>(qint64(std::exp(random.generateDouble() * std::log(double(limit)))),
                              1, limit);
}

// Letters, a few spaces and non-ASCII characters; never blank at either end.
QString textOf(QRandomGenerator &random, qint64 length)
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz      \u00e9\u0416");
    QString text;
    text.reserve(int(length));
    for (qint64 i = 0; i < length; ++i)
        text.append(alphabet.at(int(random.bounded(quint32(alphabet.size())))));
    text[0] = QLatin1Char('m');
    text[text.size() - 1] = QLatin1Char('.');
    return text;
}

// Resident memory of a process, KiB; 0 when it cannot be read.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// One message as its sender composed it, and what must become of it.
struct Composed
{
    int sender = 0;
    QList<int> receivers;
    QString group; // uuid of a group message
    QString localId; // the sender's id
    QString textDigest; // of the latest text; empty for a file
    QString fileName;
    QString fileDigest;
    bool removed = false;
    QString removedRemoteId;
    bool read = false; // its receiver showed it
};

// The rows of one program, read at once: outgoing by id, incoming by sender and remote id.
struct Rows
{
    QHash<QString, QJsonObject> outgoing;
    QHash<QString, QList<QJsonObject>> incoming; // "sender|remote id"
};

QString incomingKey(const QString &sender, const QString &remoteId)
{
    return normalHash(sender) + QLatin1Char('|') + remoteId;
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_servers.start(&error), qPrintable(error));
        QVERIFY(m_files.isValid());
        for (int i = 0; i < kUsers; ++i) {
            m_users[i] = std::make_unique<ProgramInstance>(
                QStringLiteral("Soak%1").arg(QLatin1Char('A' + i)), m_servers.url());
            QVERIFY2(m_users[i]->startAndLogIn(), qPrintable(m_users[i]->run().log().right(3000)));
        }
    }

    void messageRoad()
    {
        const SoakSize size;
        QRandomGenerator random(size.seed);
        QVERIFY(makeGroup());
        addFaults(size.faultPercent);

        // When each disturbance comes, drawn before the run.
        QSet<int> killAt, pauseAt;
        while (killAt.size() < size.kills)
            killAt.insert(int(random.bounded(quint32(size.messages / 10), quint32(size.messages))));
        while (pauseAt.size() < size.pauses)
            pauseAt.insert(int(random.bounded(quint32(size.messages))));

        QElapsedTimer clock;
        clock.start();
        int kills = 0;
        int baseDue[kUsers] = {-1, -1, -1}; // the step of a restarted program's memory base
        for (int step = 0; step < size.messages; ++step) {
            if (step % 25 == 0)
                refreshRows();
            if (step == size.memoryBaseAt)
                sampleMemory(m_memoryBase);
            for (int i = 0; i < kUsers; ++i)
                if (baseDue[i] == step) {
                    const qint64 pid = user(i).run().processId();
                    m_memoryBase.insert(pid, residentKiB(pid));
                }
            if (killAt.contains(step)) {
                const int victim = int(random.bounded(quint32(kUsers)));
                QVERIFY(killAndRestart(victim));
                baseDue[victim] = step + size.memoryBaseAt;
                ++kills;
            }
            if (pauseAt.contains(step)) {
                QVERIFY(m_servers.pauseNginx());
                QTest::qWait(1000 + int(random.bounded(2000u)));
                QVERIFY(m_servers.resumeNginx());
            }
            QVERIFY(act(random, size));
            QTest::qWait(int(random.bounded(20u)));
        }
        const qint64 composedMs = clock.elapsed();
        const QJsonArray faults
            = controlCall(m_servers.serverUrl(), "GET", QStringLiteral("/faults"))
                  .object()
                  .value(QStringLiteral("faults"))
                  .toArray();
        controlCall(m_servers.serverUrl(), "DELETE", QStringLiteral("/faults"));

        // Settles: a transfer left in Error is sent again, as the user would.
        QStringList problems;
        QDeadlineTimer deadline(180000 + qint64(size.messages) * 60);
        do {
            QTest::qWait(kCheckEveryMs);
            refreshRows();
            reloadFailedTransfers();
            problems = check(false);
        } while (!problems.isEmpty() && !deadline.hasExpired());
        const qint64 settledMs = clock.elapsed();
        if (problems.isEmpty())
            problems = check(true);

        // The figures come first: a failed run reports them too.
        QMap<qint64, qint64> memoryEnd;
        sampleMemory(memoryEnd);
        QStringList memory;
        QList<qint64> grownPids;
        for (int i = 0; i < kUsers; ++i) {
            const qint64 pid = m_users[i]->run().processId();
            if (!m_memoryBase.contains(pid))
                continue; // started again too late for a base of its own
            memory.append(QStringLiteral("%1: %2 -> %3 KiB")
                              .arg(QLatin1Char('A' + i))
                              .arg(m_memoryBase.value(pid))
                              .arg(memoryEnd.value(pid)));
            if (memoryEnd.value(pid) > m_memoryBase.value(pid) * 3 / 2)
                grownPids.append(pid);
        }
        QStringList faultHits;
        for (const QJsonValue &rule : faults)
            faultHits.append(QStringLiteral("%1 %2")
                                 .arg(rule[QStringLiteral("kind")].toString())
                                 .arg(rule[QStringLiteral("hits")].toInt()));
        qInfo().noquote() << QStringLiteral(
                                 "soak: %1 messages (seed %2) composed in %3 s, %4 at their "
                                 "receivers after %5 s: %6 messages/s end to end; faults hit: %7; "
                                 "nginx pauses %8; kills survived %9; resident memory %10")
                                 .arg(m_composed.size())
                                 .arg(size.seed)
                                 .arg(composedMs / 1000.0, 0, 'f', 1)
                                 .arg(problems.isEmpty() ? QStringLiteral("all")
                                                         : QStringLiteral("not all"))
                                 .arg(settledMs / 1000.0, 0, 'f', 1)
                                 .arg(m_composed.size() * 1000.0 / settledMs, 0, 'f', 1)
                                 .arg(faultHits.join(QStringLiteral(", ")))
                                 .arg(size.pauses)
                                 .arg(kills)
                                 .arg(memory.join(QStringLiteral("; ")));
        if (!problems.isEmpty())
            for (int i = 0; i < kUsers; ++i) {
                m_users[i]->keepHome();
                qInfo().noquote() << "soak: the data folder of" << QLatin1Char('A' + i)
                                  << "stays:" << m_users[i]->home();
            }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join(QLatin1Char('\n'))));
#if !defined(VORLANE_SANITIZED)
        // AddressSanitizer holds freed memory back for its checks: the figure tells nothing there.
        QVERIFY2(grownPids.isEmpty(), "resident memory grew with the work");
#endif
    }

private:
    ProgramInstance &user(int index) const
    {
        return *m_users[index];
    }

    QJsonObject command(int index, const QString &cmd, QJsonObject arguments = {}) const
    {
        arguments.insert(QStringLiteral("cmd"), cmd);
        return user(index).command(arguments);
    }

    // A makes the group of the three; it is there once every member stores it.
    bool makeGroup()
    {
        const QJsonArray participants {user(1).pkHash(), user(2).pkHash()};
        command(0, QStringLiteral("createGroup"),
                {{QStringLiteral("name"), QStringLiteral("soak")},
                 {QStringLiteral("participants"), participants}});
        return QTest::qWaitFor(
            [this] {
                QString uuid;
                for (int i = 0; i < kUsers; ++i) {
                    const QJsonArray groups = command(i, QStringLiteral("groups"))
                                                  .value(QStringLiteral("groups"))
                                                  .toArray();
                    if (groups.isEmpty())
                        return false;
                    uuid = groups.first()[QStringLiteral("uuid")].toString();
                }
                m_group = uuid;
                return !m_group.isEmpty();
            },
            ProgramInstance::kLoginTimeoutMs);
    }

    // Failed answers, dropped connections and answers held past the client's patience, each a
    // share of every request.
    void addFaults(int percent)
    {
        const auto rule = [](const QString &kind, int share) {
            return QJsonObject {{QStringLiteral("kind"), kind},
                                {QStringLiteral("path"), QStringLiteral("*")},
                                {QStringLiteral("count"), -1},
                                {QStringLiteral("percent"), share}};
        };
        QJsonObject failed = rule(QStringLiteral("status"), percent * 4 / 10);
        failed.insert(QStringLiteral("status"), 503);
        QJsonObject held = rule(QStringLiteral("delay"), percent - percent * 7 / 10);
        held.insert(QStringLiteral("delay_ms"), 2500);
        for (const QJsonObject &spec :
             {failed, rule(QStringLiteral("drop"), percent * 3 / 10), held})
            controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"), spec);
    }

    // One thing a user does, drawn from the seed.
    bool act(QRandomGenerator &random, const SoakSize &size)
    {
        const quint32 draw = random.bounded(100u);
        if (draw < 3 && editOrRemove(random, false))
            return true;
        if (draw < 5 && editOrRemove(random, true))
            return true;
        if (draw < 6) {
            showSomeIncoming(random);
            return true;
        }
        Composed message;
        if (draw < 16) {
            message.sender = int(random.bounded(quint32(kUsers)));
            message.group = m_group;
            for (int i = 0; i < kUsers; ++i)
                if (i != message.sender)
                    message.receivers.append(i);
        } else {
            message.sender = int(random.bounded(2u));
            message.receivers = {1 - message.sender};
        }
        QJsonObject answer;
        if (draw >= 98 && message.group.isEmpty()) {
            message.fileName = QStringLiteral("soak-%1.bin").arg(m_composed.size());
            const QString path = m_files.filePath(message.fileName);
            QByteArray bytes(int(spreadSize(random, size.largestFile)), Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(random.bounded(256u));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
            file.close();
            message.fileDigest = digestOf(bytes);
            answer = command(message.sender, QStringLiteral("sendFile"),
                             {{QStringLiteral("to"), user(message.receivers.first()).pkHash()},
                              {QStringLiteral("path"), path}});
            message.localId = answer.value(QStringLiteral("messageId")).toString();
        } else {
            const QString text = textOf(random, spreadSize(random, 64 * 1024));
            message.textDigest = digestOf(text.toUtf8());
            QJsonObject arguments {{QStringLiteral("text"), text}};
            if (message.group.isEmpty())
                arguments.insert(QStringLiteral("to"), user(message.receivers.first()).pkHash());
            else
                arguments.insert(QStringLiteral("group"), message.group);
            answer = command(message.sender, QStringLiteral("send"), arguments);
            message.localId = answer.value(QStringLiteral("ids")).toArray().at(0).toString();
        }
        if (message.localId.isEmpty()) {
            qWarning().noquote() << "not composed:" << QJsonDocument(answer).toJson();
            return false;
        }
        m_composed.append(message);
        return true;
    }

    // Edits or removes a text of the sender's that went out, as only such can be; false when the
    // draw found none.
    bool editOrRemove(QRandomGenerator &random, bool remove)
    {
        const int sender = int(random.bounded(2u));
        QList<int> candidates;
        for (int i = 0; i < m_composed.size(); ++i) {
            const Composed &message = m_composed.at(i);
            const QString status = m_rows[sender]
                                       .outgoing.value(message.localId)
                                       .value(QStringLiteral("status"))
                                       .toString();
            if (message.sender == sender && !message.removed && message.fileName.isEmpty()
                && (status == QLatin1String("delivered") || status == QLatin1String("read")
                    || (status == QLatin1String("sent") && !message.group.isEmpty())))
                candidates.append(i);
        }
        if (candidates.isEmpty())
            return false;
        Composed &message
            = m_composed[candidates.at(int(random.bounded(quint32(candidates.size()))))];
        if (remove) {
            message.removed = true;
            message.removedRemoteId = m_rows[sender]
                                          .outgoing.value(message.localId)
                                          .value(QStringLiteral("remoteMessageId"))
                                          .toString();
            return command(sender, QStringLiteral("remove"),
                           {{QStringLiteral("id"), message.localId}})
                .value(QStringLiteral("ok"))
                .toBool();
        }
        const QString text = textOf(random, spreadSize(random, 4096));
        message.textDigest = digestOf(text.toUtf8());
        return command(sender, QStringLiteral("edit"),
                       {{QStringLiteral("id"), message.localId}, {QStringLiteral("text"), text}})
            .value(QStringLiteral("ok"))
            .toBool();
    }

    // A or B shows a few direct messages it received: they are read.
    void showSomeIncoming(QRandomGenerator &random)
    {
        const int reader = int(random.bounded(2u));
        const int writer = 1 - reader;
        int shown = 0;
        for (Composed &message : m_composed) {
            if (message.sender != writer || !message.group.isEmpty() || message.read
                || message.removed || shown == 20)
                continue;
            const QString remoteId = m_rows[writer]
                                         .outgoing.value(message.localId)
                                         .value(QStringLiteral("remoteMessageId"))
                                         .toString();
            const QList<QJsonObject> rows
                = m_rows[reader].incoming.value(incomingKey(user(writer).pkHash(), remoteId));
            if (remoteId.isEmpty() || remoteId == QLatin1String("0") || rows.size() != 1)
                continue;
            if (command(reader, QStringLiteral("read"),
                        {{QStringLiteral("id"), rows.first()[QStringLiteral("messageId")]}})
                    .value(QStringLiteral("ok"))
                    .toBool()) {
                message.read = true;
                ++shown;
            }
        }
    }

    bool killAndRestart(int index)
    {
        ProgramInstance &victim = user(index);
        if (!victim.run().kill())
            return false;
        const QDir folder(victim.run().accountFolder());
        QStringList databases;
        for (const QString &name : folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
            databases.append(folder.filePath(name));
        const auto integrity = PythonScript::run(
            QStringList {QStringLiteral("-c"),
                         QStringLiteral("import sqlite3, sys\n"
                                        "for path in sys.argv[1:]:\n"
                                        "    result = sqlite3.connect(path).execute("
                                        "'PRAGMA integrity_check').fetchone()[0]\n"
                                        "    print(path, result)\n"
                                        "    assert result == 'ok'\n")}
            + databases);
        if (databases.isEmpty() || !integrity.ok) {
            qWarning().noquote() << "integrity after the kill:" << databases << integrity.error;
            return false;
        }
        return victim.startAndLogIn();
    }

    // The rows of every program, read in pages: the program's answer stays small however long
    // the history grows, so reading them does not swell the memory the run measures. A program
    // that does not answer keeps its rows of the last read.
    void refreshRows()
    {
        for (int i = 0; i < kUsers; ++i) {
            Rows rows;
            QString last = QStringLiteral("0");
            bool answered = true;
            while (answered && !last.isEmpty()) {
                const QJsonObject page = command(i, QStringLiteral("messages"),
                                                 {{QStringLiteral("digest"), true},
                                                  {QStringLiteral("afterId"), last},
                                                  {QStringLiteral("limit"), 500}});
                answered = page.value(QStringLiteral("ok")).toBool();
                last = page.value(QStringLiteral("last")).toString();
                for (const QJsonValue &value : page.value(QStringLiteral("messages")).toArray()) {
                    const QJsonObject row = value.toObject();
                    if (row.value(QStringLiteral("incoming")).toBool())
                        rows.incoming[incomingKey(
                                          row.value(QStringLiteral("sender")).toString(),
                                          row.value(QStringLiteral("remoteMessageId")).toString())]
                            .append(row);
                    else
                        rows.outgoing.insert(row.value(QStringLiteral("messageId")).toString(),
                                             row);
                }
            }
            if (answered && (!rows.incoming.isEmpty() || !rows.outgoing.isEmpty()))
                m_rows[i] = rows;
        }
    }

    QJsonObject attachment(int index, const QJsonObject &row, const QString &target = {}) const
    {
        QJsonObject arguments {
            {QStringLiteral("messageId"), row.value(QStringLiteral("messageId"))}};
        if (!target.isEmpty())
            arguments.insert(QStringLiteral("target"), target);
        return command(index, QStringLiteral("attachment"), arguments);
    }

    void reloadFailedTransfers()
    {
        const auto reload = [this](int index, const QJsonObject &row) {
            const QJsonObject record = attachment(index, row);
            if (record.value(QStringLiteral("state")).toInt() == kError)
                command(index, QStringLiteral("reload"),
                        {{QStringLiteral("attachmentId"),
                          record.value(QStringLiteral("attachmentId"))}});
        };
        for (const Composed &message : std::as_const(m_composed)) {
            if (message.fileName.isEmpty() || message.removed)
                continue;
            const QJsonObject sent = m_rows[message.sender].outgoing.value(message.localId);
            reload(message.sender, sent);
            const QString remoteId = sent.value(QStringLiteral("remoteMessageId")).toString();
            for (const QJsonObject &row : m_rows[message.receivers.first()].incoming.value(
                     incomingKey(user(message.sender).pkHash(), remoteId)))
                reload(message.receivers.first(), row);
        }
    }

    // What is not yet as it must be, one line each; with files, the received files' contents
    // are compared too.
    QStringList check(bool files)
    {
        QStringList problems;
        QSet<QString> expectedIncoming[kUsers];
        for (const Composed &message : std::as_const(m_composed)) {
            const QString what = QStringLiteral("message %1 of %2")
                                     .arg(message.localId)
                                     .arg(QLatin1Char('A' + message.sender));
            const QJsonObject sent = m_rows[message.sender].outgoing.value(message.localId);
            const QString senderHash = user(message.sender).pkHash();
            if (message.removed) {
                if (!sent.isEmpty())
                    problems.append(what + QStringLiteral(": removed but still stored"));
                for (int receiver : message.receivers) {
                    const QString key = incomingKey(senderHash, message.removedRemoteId);
                    expectedIncoming[receiver].insert(key);
                    if (!m_rows[receiver].incoming.value(key).isEmpty())
                        problems.append(what + QStringLiteral(": removed but still at a receiver"));
                }
                continue;
            }
            const QString status = sent.value(QStringLiteral("status")).toString();
            const QString wanted
                = message.read ? QStringLiteral("read") : QStringLiteral("delivered");
            const bool statusOk = message.group.isEmpty()
                ? status == wanted || (!message.read && status == QLatin1String("read"))
                : status == QLatin1String("sent") || status == QLatin1String("delivered")
                    || status == QLatin1String("read");
            if (!statusOk)
                problems.append(what + QStringLiteral(": status \"%1\"").arg(status));
            const QString remoteId = sent.value(QStringLiteral("remoteMessageId")).toString();
            for (int receiver : message.receivers) {
                const QString key = incomingKey(senderHash, remoteId);
                expectedIncoming[receiver].insert(key);
                const QList<QJsonObject> rows = m_rows[receiver].incoming.value(key);
                const QString where
                    = what + QStringLiteral(" at %1").arg(QLatin1Char('A' + receiver));
                if (rows.size() != 1) {
                    problems.append(where + QStringLiteral(": %1 rows").arg(rows.size()));
                    continue;
                }
                if (message.fileName.isEmpty()) {
                    if (rows.first().value(QStringLiteral("textSha256")).toString()
                        != message.textDigest)
                        problems.append(where + QStringLiteral(": other text"));
                    continue;
                }
                const QJsonObject record = attachment(receiver, rows.first());
                if (record.value(QStringLiteral("state")).toInt() != kLoaded) {
                    problems.append(where
                                    + QStringLiteral(": file in state %1")
                                          .arg(record.value(QStringLiteral("state")).toInt()));
                    continue;
                }
                if (!files)
                    continue;
                const QString target = m_files.filePath(QStringLiteral("received.bin"));
                const QJsonObject content = attachment(receiver, rows.first(), target);
                QFile::remove(target);
                if (content.value(QStringLiteral("fileName")).toString() != message.fileName
                    || content.value(QStringLiteral("sha256")).toString() != message.fileDigest)
                    problems.append(where + QStringLiteral(": other file"));
            }
        }
        // Nothing else came in: no copy under another id, nothing from elsewhere.
        for (int i = 0; i < kUsers; ++i)
            for (auto it = m_rows[i].incoming.cbegin(); it != m_rows[i].incoming.cend(); ++it)
                for (const QJsonObject &row : it.value())
                    if (!expectedIncoming[i].contains(it.key())
                        && row.value(QStringLiteral("messageType")).toString()
                            != QLatin1String("group_member_change"))
                        problems.append(QStringLiteral("unexpected row %1 at %2")
                                            .arg(it.key())
                                            .arg(QLatin1Char('A' + i)));
        return problems;
    }

    void sampleMemory(QMap<qint64, qint64> &into) const
    {
        for (int i = 0; i < kUsers; ++i) {
            const qint64 pid = user(i).run().processId();
            into.insert(pid, residentKiB(pid));
        }
    }

    EventServers m_servers;
    QTemporaryDir m_files;
    std::unique_ptr<ProgramInstance> m_users[kUsers];
    QString m_group;
    QList<Composed> m_composed;
    Rows m_rows[kUsers];
    QMap<qint64, qint64> m_memoryBase; // resident KiB by process id
};

VORLANE_TEST_MAIN(SoakTest)
#include "SoakTest.moc"
