// The transfer stage of a whole messenger against the stand-in server behind nginx: a transfer
// that failed waits out its pause and goes again, whichever wake-up of the stage comes first.
#include "MessengerFixture.h"

#include "api/StandInServer.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kRetryTimeoutMs = 60000;

} // namespace

class TransferRetryTest : public MessengerRoadTest
{
    Q_OBJECT

private slots:
    // Two uploads fail 0.8 s apart, so that both wait their pause at once: the timer of the
    // first pause starts the first again, and the second, whose pause has not ended then, must
    // keep a wake-up of its own: the first's end, before the second's pause is over, is the
    // stage's last other wake-up.
    void everyPauseGetsItsWakeUp()
    {
        QVERIFY(m_folder.isValid());
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("status")},
                     {QStringLiteral("status"), 404},
                     {QStringLiteral("path"), QStringLiteral("/api/v3/media/attachments/*")},
                     {QStringLiteral("method"), QStringLiteral("POST")}});
        controlCall(m_servers.serverUrl(), "POST", QStringLiteral("/faults"),
                    {{QStringLiteral("kind"), QStringLiteral("status")},
                     {QStringLiteral("status"), 404},
                     {QStringLiteral("delay_ms"), 800},
                     {QStringLiteral("path"), QStringLiteral("/api/v3/media/attachments/*")},
                     {QStringLiteral("method"), QStringLiteral("POST")}});
        LogCapture log;
        DatabaseManager *db = m_fixture->messenger()->db();
        dwel::persistor::Persistor::ObjectPtrVector records;
        for (const qint64 id : {9001, 9002}) {
            const QString path = m_folder.filePath(QStringLiteral("%1.encrypt").arg(id));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(2048, 'u')) == 2048);
            file.close();
            Proto::Attachment record;
            record.setAttachmentId(id);
            record.setTime(id);
            record.setEncryptedPath(path);
            record.setSize(2048);
            record.setLoadingState(Proto::LoadingStateGadget::Loading);
            records.append(QProtobufPersistObject::create(record));
        }
        const auto transaction = db->beginWritableTransaction();
        db->endWritableTransaction(transaction, db->wattachments()->persist(records));

        const auto loaded = [db](qint64 id) {
            const auto record
                = QProtobufPersistObject::cast<Proto::Attachment>(db->wattachments()->loadById(id));
            return record && record->loadingState() == Proto::LoadingStateGadget::Loaded;
        };
        QVERIFY2(QTest::qWaitFor([&] { return loaded(9001) && loaded(9002); }, kRetryTimeoutMs),
                 qPrintable(log.matching(QStringLiteral("transfer failed")).join(u'\n')));
        QCOMPARE(log.matching(QStringLiteral("transfer failed, again in")).size(), 2);
    }

private:
    QTemporaryDir m_folder;
};

VORLANE_TEST_MAIN(TransferRetryTest)
#include "TransferRetryTest.moc"
