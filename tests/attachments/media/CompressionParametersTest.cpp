/*
 * Checks how a JSON text becomes compression settings, first by parsing alone and then by the step
 * that decides which values apply. Both table-driven tests build their expected values from two
 * baselines: a default-constructed object, and one with every field switched off or zero. The
 * difference between the two steps is the main point: parsing an empty text gives zeros, while the
 * applied settings for the same text are the defaults. A last test pins the names and order of the
 * properties exposed through the meta-object.
 */
#include "attachments/media/CompressionParameters.h"
#include "support/TestMain.h"

#include <QTest>

using vorlane::CompressionParameters;
using vorlane::parseCompressionParameters;

namespace {

// A default-constructed object has both compressions on and non-zero limits, so each field has to
// be cleared by hand. A field added to the type keeps its default here until it is cleared too,
// and the rows built on this baseline would then expect the wrong value.
CompressionParameters zeros()
{
    CompressionParameters p;
    p.videoCompressionEnabled = false;
    p.videoSize = 0;
    p.imageCompressionEnabled = false;
    p.imageSize = 0;
    p.imageQuality = 0;
    p.maxFileSizeInMBytes = 0;
    return p;
}

} // namespace

class CompressionParametersTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const CompressionParameters p;
        QVERIFY(p.videoCompressionEnabled);
        QCOMPARE(p.videoSize, 1280);
        QVERIFY(p.imageCompressionEnabled);
        QCOMPARE(p.imageSize, 1280);
        QCOMPARE(p.imageQuality, 0.87f);
        QCOMPARE(p.maxFileSizeInMBytes, 2048);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<CompressionParameters>("expected");

        QTest::newRow("the defaults' text")
            << QStringLiteral(R"({"video": {"isCompressionEnabled": true, "maxSide": 1280},
                                  "image": {"isCompressionEnabled": true, "maxSide": 1280,
                                            "quality": 87},
                                  "fileSizeLimitMB": 2048})")
            << CompressionParameters();
        // Missing keys do not fall back to the defaults: they read as false or 0, the same result
        // as text that is no JSON object at all.
        QTest::newRow("empty object turns everything off") << QStringLiteral("{}") << zeros();
        QTest::newRow("not JSON") << QStringLiteral("not json") << zeros();
        QTest::newRow("an array") << QStringLiteral("[1, 2]") << zeros();
        QTest::newRow("empty text") << QString() << zeros();

        // Quality is written in the text as a percentage and kept as a fraction: 100 becomes 1.0,
        // as 87 becomes 0.87 in the first row.
        CompressionParameters full = zeros();
        full.imageQuality = 1.0f;
        QTest::newRow("quality 100") << QStringLiteral(R"({"image": {"quality": 100}})") << full;

        CompressionParameters videoOnly = zeros();
        videoOnly.videoCompressionEnabled = true;
        videoOnly.videoSize = 720;
        QTest::newRow("only some keys")
            << QStringLiteral(R"({"video": {"isCompressionEnabled": true, "maxSide": 720}})")
            << videoOnly;
        // A section of the wrong type counts as an absent one, and its value is not converted.
        QTest::newRow("video not an object")
            << QStringLiteral(R"({"video": 5, "image": "x"})") << zeros();

        // 4294967301 is 2^32 + 5, so keeping the low 32 bits leaves 5.
        CompressionParameters truncated = zeros();
        truncated.maxFileSizeInMBytes = 5;
        QTest::newRow("limit above 32 bits keeps its low bits")
            << QStringLiteral(R"({"fileSizeLimitMB": 4294967301})") << truncated;
    }

    void parse()
    {
        QFETCH(QString, json);
        QFETCH(CompressionParameters, expected);
        const CompressionParameters parsed = parseCompressionParameters(json);
        // Comparing field by field first makes a failure name the field that differs.
        QCOMPARE(parsed.videoCompressionEnabled, expected.videoCompressionEnabled);
        QCOMPARE(parsed.videoSize, expected.videoSize);
        QCOMPARE(parsed.imageCompressionEnabled, expected.imageCompressionEnabled);
        QCOMPARE(parsed.imageSize, expected.imageSize);
        QCOMPARE(parsed.imageQuality, expected.imageQuality);
        QCOMPARE(parsed.maxFileSizeInMBytes, expected.maxFileSizeInMBytes);
        QVERIFY(parsed == expected);
    }

    // What the pipeline applies: the defaults without a text, and no file size limit of 0 or
    // below, which would refuse every file.
    void inForce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CompressionParameters>("expected");
        QTest::newRow("nothing stored") << QString() << CompressionParameters();
        CompressionParameters unlimited = zeros();
        // Only the limit is replaced, 0 or -5 becoming 2048; the compression fields keep their
        // parsed zeros.
        unlimited.maxFileSizeInMBytes = 2048;
        QTest::newRow("empty object") << QStringLiteral("{}") << unlimited;
        QTest::newRow("negative limit")
            << QStringLiteral(R"({"fileSizeLimitMB": -5})") << unlimited;
        CompressionParameters small = zeros();
        small.maxFileSizeInMBytes = 100;
        QTest::newRow("a limit of its own")
            << QStringLiteral(R"({"fileSizeLimitMB": 100})") << small;
    }

    void inForce()
    {
        QFETCH(QString, text);
        QFETCH(CompressionParameters, expected);
        QVERIFY(vorlane::compressionParametersInForce(text) == expected);
    }

    void gadgetProperties()
    {
        const CompressionParameters p;
        const QMetaObject &meta = CompressionParameters::staticMetaObject;
        const QStringList names {QStringLiteral("videoCompressionEnabled"),
                                 QStringLiteral("videoSize"),
                                 QStringLiteral("imageCompressionEnabled"),
                                 QStringLiteral("imageSize"),
                                 QStringLiteral("imageQuality"),
                                 QStringLiteral("maxFileSizeInMBytes")};
        QCOMPARE(meta.propertyCount(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(QString::fromLatin1(meta.property(i).name()), names[i]);
        // Indexes 1 and 4 are videoSize and imageQuality in the order checked just above.
        QCOMPARE(meta.property(1).readOnGadget(&p).toInt(), 1280);
        QCOMPARE(meta.property(4).readOnGadget(&p).toFloat(), 0.87f);
    }
};

VORLANE_TEST_MAIN(CompressionParametersTest)
#include "CompressionParametersTest.moc"
