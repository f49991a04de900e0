#include "rig/QuickTestRunner.h"
#include "rig/RigTools.h"

#include "app/account/Account.h"
#include "app/settings/AppSettings.h"
#include "messenger/Messenger.h"
#include "program/InterfaceLanguage.h"
#include "sync/SyncManager.h"

#include <QObject>

namespace {

// The harness of the live language switch: a change of the setting "language" switches the
// interface as the application does; the real messenger's device counts as settled (as a main
// device or a finished link would), so the main window shows its tabs, not the link splash; the
// user has the English default name a new account gets, which follows the language.
class LanguageScreensHarness : public QObject
{
    Q_OBJECT

public:
    LanguageScreensHarness(const quicktest::Seams &seams, QObject *parent) : QObject(parent)
    {
        RigTools *rig = seams.rig;
        connect(
            seams.settings, &AppSettings::languageChanged, this, [rig](const QString &language) {
                const QString code = InterfaceLanguage::languageOf(language);
                rig->setLanguage(InterfaceLanguage::isLoadable(code) ? code : QStringLiteral("en"));
            });
        seams.messenger->sync()->setStatus(vorlane::SyncManager::Completed);
        seams.messenger->account()->setUserName(QStringLiteral("My contact"));
    }
};

QObject *makeLanguageScreensHarness(const quicktest::Seams &seams, QObject *parent)
{
    return new LanguageScreensHarness(seams, parent);
}

} // namespace

VORLANE_QUICK_TEST_WITH_HARNESS(LanguageScreensQuickTest, "languagescreens", Xvfb, RealMessenger,
                                Memory, nullptr, makeLanguageScreensHarness)

#include "LanguageScreensQuickTest.moc"
