// The participants of a running group call, fed through the relayed call events of its session:
// rows, ids, the own account's row, and participants the call does not know.
#include "InfoTestEnvironment.h"
#include "ModelRecords.h"

#include "models/CallParticipantsModel.h"
#include "support/TestMain.h"

#include "proto/call.qpb.h"
#include "proto/group.qpb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ModelRecords;

namespace {

const QString kSession = QStringLiteral("session-1");
const QString kCallGroup = QStringLiteral("{aaaaaaaa-2222-3333-4444-555555555555}");

// One stored call and its group with keyHash(1) and keyHash(2) as members, and a model already
// attached to that session. Other keys, such as keyHash(7), are therefore unknown to the call.
struct CallFixture
{
    CallFixture()
    {
        Proto::Call call;
        call.setCallId(1);
        call.setSessionId(kSession);
        call.setGroupUuid(kCallGroup);
        call.setContactPkHash(QStringLiteral(""));
        call.setChatName(QStringLiteral(""));
        QList<Proto::GroupMember> members;
        for (int n : {1, 2}) {
            Proto::GroupMember member;
            member.setGroupMemberId(n);
            member.setGroupUuid(kCallGroup);
            member.setContactPkHash(keyHash(n));
            member.setRole(QStringLiteral("member"));
            members.append(member);
        }
        // The records are stored before the model is given its session, so they are there when it
        // needs them. If either store fails, ok stays false.
        ok = env.store(DatabaseManager::PersistorCalls, records<Proto::Call>({call}))
            && env.store(DatabaseManager::PersistorGroupMembers, records(members));
        model.setEnvironment(&env, &env);
        model.setSessionId(kSession);
    }
    // Goes through the relayed event, as a running call does, and not through the model's own
    // participantJoined.
    void joined(qlonglong id, const QString &pkHash, const QString &session = kSession)
    {
        emit env.infoEvents()->callParticipantJoined(session, id, pkHash);
    }
    QString keyAt(int row) const
    {
        return model.data(model.index(row, 0), CallParticipantsModel::PkHashRole).toString();
    }
    qlonglong idAt(int row) const
    {
        return model.data(model.index(row, 0), CallParticipantsModel::IdRole).toLongLong();
    }

    // Members are destroyed in reverse order, so the tester goes before the model and the model
    // before the environment it uses. Keep this order.
    InfoTestEnvironment env;
    bool ok = false;
    CallParticipantsModel model;
    QAbstractItemModelTester tester {&model,
                                     QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

class CallParticipantsModelTest : public QObject
{
    Q_OBJECT

private slots:
    void ownAccountRow()
    {
        CallFixture f;
        QVERIFY(f.ok);
        f.joined(9, ModelTestDatabase::kOwnKeyHashStandard);
        QCOMPARE(f.model.count(), 1);
        // The event said 9, but the own account's row gets id 1.
        QCOMPARE(f.idAt(0), 1);
        // No row carries id 9, so this leave removes nothing.
        emit f.env.infoEvents()->callParticipantLeft(kSession, 9);
        QCOMPARE(f.model.count(), 1);
        // Id 0 stands for the own account, found by its URL-safe key hash.
        f.model.participantLeaved(0);
        QCOMPARE(f.model.count(), 1); // the row carries the standard form it was reported with
        f.model.participantLeaved(1);
        QCOMPARE(f.model.count(), 0);
        // Reported in the URL-safe form this time, the row does match the lookup for id 0.
        f.joined(9, ModelTestDatabase::kOwnKeyHash);
        f.model.participantLeaved(0);
        QCOMPARE(f.model.count(), 0);
    }

    // A join for an id already listed updates that row: no new row, no count signal, and the first
    // key hash stays although the second join names another.
    void secondJoinChangesOnlyVideo()
    {
        CallFixture f;
        // Called directly because the relayed event carries no video flag. The relayed join that
        // follows turns video from true to false, which is the one change announced.
        f.model.participantJoined(keyHash(1), 5, true);
        QSignalSpy count(&f.model, &CallParticipantsModel::countChanged);
        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        f.joined(5, keyHash(2));
        QCOMPARE(f.model.count(), 1);
        QCOMPARE(count.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int> {CallParticipantsModel::HasVideoRole});
        QCOMPARE(f.keyAt(0), keyHash(1));
    }

    // The foreign events use id 5, which exists here, so only the session id can keep them from
    // changing this list.
    void otherSessionsAreIgnored()
    {
        CallFixture f;
        f.joined(5, keyHash(1));
        f.joined(6, keyHash(2), QStringLiteral("other"));
        emit f.env.infoEvents()->callParticipantLeft(QStringLiteral("other"), 5);
        emit f.env.infoEvents()->callSessionClosed(QStringLiteral("other"));
        emit f.env.infoEvents()->callParticipantSpeakingChanged(QStringLiteral("other"), 5, true);
        QCOMPARE(f.model.count(), 1);
        QCOMPARE(f.model.data(f.model.index(0, 0), CallParticipantsModel::SpeakingRole), false);
        emit f.env.infoEvents()->callSessionClosed(kSession);
        QCOMPARE(f.model.count(), 0);
    }

    void speakingAnnouncedOnChange()
    {
        CallFixture f;
        f.joined(5, keyHash(1));
        QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
        // Three reports but two changes: the repeated true is not announced.
        for (bool speaking : {true, true, false})
            emit f.env.infoEvents()->callParticipantSpeakingChanged(kSession, 5, speaking);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int> {CallParticipantsModel::SpeakingRole});
    }

    // claimed is the key hash in the event, shown what the row gives back. A member is recognised
    // in either alphabet and keeps the spelling it came with; for others the row stays but its key
    // hash is empty.
    void participantsTheCallDoesNotKnow_data()
    {
        QTest::addColumn<QString>("claimed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("member") << keyHash(2) << keyHash(2);
        QTest::newRow("member in the other alphabet")
            << standardAlphabet(keyHash(2)) << standardAlphabet(keyHash(2));
        QTest::newRow("not a member") << keyHash(7) << "";
        QTest::newRow("no key hash") << "not a hash"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void participantsTheCallDoesNotKnow()
    {
        QFETCH(QString, claimed);
        QFETCH(QString, shown);
        CallFixture f;
        f.joined(5, keyHash(1));
        f.joined(6, claimed);
        QCOMPARE(f.model.count(), 2);
        QCOMPARE(f.keyAt(0), keyHash(1));
        QCOMPARE(f.keyAt(1), shown);
        QCOMPARE(f.idAt(1), 6);
        // With an empty claim, row 1 does hold an empty key hash, yet the lookup must still answer
        // false.
        QCOMPARE(f.model.hasParticipant(claimed), !shown.isEmpty());
        // The row otherwise behaves as any other.
        emit f.env.infoEvents()->callParticipantSpeakingChanged(kSession, 6, true);
        QCOMPARE(f.model.data(f.model.index(1, 0), CallParticipantsModel::SpeakingRole), true);
        // Leaving goes by id, so a row without a key hash can be removed as well.
        emit f.env.infoEvents()->callParticipantLeft(kSession, 6);
        QCOMPARE(f.model.count(), 1);
    }

    void hasParticipantIsExactText()
    {
        CallFixture f;
        f.joined(5, keyHash(1));
        QVERIFY(f.model.hasParticipant(keyHash(1)));
        QVERIFY(!f.model.hasParticipant(standardAlphabet(keyHash(1))));
        // Row -1 and row 1, one past the end, must both give an invalid value.
        QVERIFY(!f.model.data(f.model.index(-1, 0), CallParticipantsModel::PkHashRole).isValid());
        QVERIFY(!f.model.data(f.model.index(1, 0), CallParticipantsModel::PkHashRole).isValid());
    }
};

VORLANE_TEST_MAIN(CallParticipantsModelTest)
#include "CallParticipantsModelTest.moc"
