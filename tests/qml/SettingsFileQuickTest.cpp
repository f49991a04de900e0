#include "rig/QuickTestRunner.h"
#include "rig/RigTools.h"

#include "app/settings/AppSettings.h"
#include "foundation/config/Config.h"
#include "program/InterfaceLanguage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QVariantMap>

namespace {

// The harness of the settings-file tests: reads appsettings.json back the way another program
// would (python3's json module), and answers a change of the interface language as the
// application does, by loading that language (English for one it has no translation of).
class SettingsFileHarness : public QObject
{
    Q_OBJECT

public:
    SettingsFileHarness(const quicktest::Seams &seams, QObject *parent)
        : QObject(parent), m_config(seams.config), m_path(seams.settingsPath)
    {
        RigTools *rig = seams.rig;
        connect(
            seams.settings, &AppSettings::languageChanged, this, [rig](const QString &language) {
                const QString code = InterfaceLanguage::languageOf(language);
                rig->setLanguage(InterfaceLanguage::isLoadable(code) ? code : QStringLiteral("en"));
            });
    }

    // The file's top-level object once the settings are written out; {"error": why} when
    // python3 cannot read it.
    Q_INVOKABLE QVariantMap stored() const
    {
        m_config->sync();
        QProcess python;
        python.start(QStringLiteral(VORLANE_PYTHON),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, sys\n"
                                     "with open(sys.argv[1], encoding='utf-8') as f:\n"
                                     "    print(json.dumps(json.load(f)))"),
                      m_path});
        if (!python.waitForFinished(30000) || python.exitCode() != 0)
            return {{QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError())}};
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object().toVariantMap();
    }

private:
    dwel::config::Config *m_config;
    const QString m_path;
};

// The file as a user left it: a language the interface does not offer, notifications off and
// an interval of its own.
constexpr const char *kEditedFile = R"({
    "language": "de",
    "notification": {"enable": false},
    "security": {"autolock": 3}
}
)";

QObject *makeSettingsFileHarness(const quicktest::Seams &seams, QObject *parent)
{
    return new SettingsFileHarness(seams, parent);
}

} // namespace

VORLANE_QUICK_TEST_WITH_HARNESS(SettingsFileQuickTest, "settingsfile", Offscreen, Fakes, File,
                                kEditedFile, makeSettingsFileHarness)

#include "SettingsFileQuickTest.moc"
