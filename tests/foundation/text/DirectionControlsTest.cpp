// The characters that steer the text's direction, each of them, taken out of a file name;
// everything else of a name, the letters of right-to-left scripts and the joiners of emoji
// among it, left as it is.
#include "foundation/text/DirectionControls.h"

#include "support/TestMain.h"

#include <QTest>

using dwel::text::isDirectionControl;
using dwel::text::withoutDirectionControls;

class DirectionControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void control_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("control");

        const struct
        {
            const char *name;
            int code;
        } controls[] = {
            {"arabic letter mark", 0x061c},      {"left-to-right mark", 0x200e},
            {"right-to-left mark", 0x200f},      {"left-to-right embedding", 0x202a},
            {"right-to-left embedding", 0x202b}, {"pop directional formatting", 0x202c},
            {"left-to-right override", 0x202d},  {"right-to-left override", 0x202e},
            {"left-to-right isolate", 0x2066},   {"right-to-left isolate", 0x2067},
            {"first strong isolate", 0x2068},    {"pop directional isolate", 0x2069},
        };
        for (const auto &c : controls)
            QTest::newRow(c.name) << c.code << true;
        const struct
        {
            const char *name;
            int code;
        } kept[] = {
            {"arabic letter", 0x0627},     {"hebrew letter", 0x05d0},
            {"zero width joiner", 0x200d}, {"zero width non-joiner", 0x200c},
            {"en dash", 0x2013},           {"word joiner", 0x2060},
            {"latin letter", 'a'},         {"next to the range", 0x2065},
        };
        for (const auto &c : kept)
            QTest::newRow(c.name) << c.code << false;
    }
    void control()
    {
        QFETCH(int, code);
        QFETCH(bool, control);
        QCOMPARE(isDirectionControl(QChar(char16_t(code))), control);
        const QString name
            = QStringLiteral("cod") + QChar(char16_t(code)) + QStringLiteral("fdp.exe");
        QCOMPARE(withoutDirectionControls(name), control ? QStringLiteral("codfdp.exe") : name);
    }

    void spoofedName()
    {
        // Shown with the override, "cod\u202Efdp.exe" reads "codexe.pdf".
        QCOMPARE(withoutDirectionControls(QString::fromUtf8("cod\u202Efdp.exe")),
                 QStringLiteral("codfdp.exe"));
        QCOMPARE(withoutDirectionControls(QString::fromUtf8("\u2067\u202Bأ.pdf\u2069\u202C")),
                 QString::fromUtf8("أ.pdf"));
    }
};

VORLANE_TEST_MAIN(DirectionControlsTest)
#include "DirectionControlsTest.moc"
