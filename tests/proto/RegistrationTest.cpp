/*
 * Takes the list of messages and enumerations from WireOracle's schema answer and looks each one
 * up by its C++ name, alone and as a QList element. Messages are also created, and one is written
 * through the base class to check its bytes.
 */
#include "RecordsByName.h"
#include "WireOracle.h"
#include "support/TestMain.h"

#include <QTest>

// Includes no record header and names no record symbol: every record type and enumeration of
// the schema must still be registered by name before main, and usable through the common base.
class RegistrationTest : public QObject
{
    Q_OBJECT

private slots:
    void everySchemaTypeIsRegistered();
};

void RegistrationTest::everySchemaTypeIsRegistered()
{
    QString error;
    const QJsonArray answers = WireOracle::run({WireOracle::schemaRequest()}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject schema = answers.first().toObject();

    for (const QString &type : schema[u"messages"].toObject().keys()) {
        const QByteArray name = RecordsByName::cppTypeName(type);
        QVERIFY2(QMetaType::fromName(name).isValid(), name.constData());
        QVERIFY2(QMetaType::fromName("QList<" + name + '>').isValid(), name.constData());
        const RecordsByName::RecordPtr record = RecordsByName::create(name);
        QVERIFY2(record, name.constData());
        // copy and equal find a record's type again through className, so it must equal the
        // registered name.
        QCOMPARE(QByteArray(record->metaObject()->className()), name);
        QVERIFY(record->serialize().isEmpty());
    }
    for (const QString &type : schema[u"enums"].toObject().keys()) {
        const QByteArray gadget = RecordsByName::cppTypeName(type) + "Gadget";
        // Dropping the six characters of "Proto." leaves the bare name: Proto.Kind would be looked
        // up as Proto::KindGadget::Kind.
        const QByteArray name = gadget + "::" + type.mid(6).toLatin1();
        QVERIFY2(QMetaType::fromName(name).isValid(), name.constData());
        QVERIFY2(QMetaType::fromName("QList<" + name + '>').isValid(), name.constData());
    }

    const RecordsByName::RecordPtr message = RecordsByName::create(QStringLiteral("Proto.Message"));
    QVERIFY(message->setProperty("messageId", qlonglong(-1)));
    // 08 is the tag of field 1 as a varint. The 64 one-bits of -1 go out seven at a time: nine ff
    // bytes carry 63, and 01 the last.
    QCOMPARE(message->serialize().toHex(), QByteArray("08ffffffffffffffffff01"));
}

VORLANE_TEST_MAIN(RegistrationTest)
#include "RegistrationTest.moc"
