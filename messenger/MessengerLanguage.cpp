#include "messenger/Messenger.h"

#include "app/account/Account.h"
#include "contacts/ChatManager.h"
#include "format/Format.h"
#include "messenger/MessengerLogging.h"

namespace vorlane {

namespace {

const char kOwnDefaultNameId[] = "Defaults.MyContactName";

} // namespace

void Messenger::connectLanguage()
{
    connect(Format::instance(), &Format::retranslated, this, &Messenger::retranslate);
}

void Messenger::setInterfaceTranslations(std::function<QStringList(const QString &id)> translations)
{
    m_chats->setFavoritesDefaultNames(translations(QStringLiteral("Chat.Favorite")));
    m_ownDefaultNames = translations(QString::fromLatin1(kOwnDefaultNameId));
    // The program may start in another language than the one the account was named in.
    translateOwnDefaultName();
}

void Messenger::translateOwnDefaultName()
{
    // The account was named with the default when it was made: the user never chose it. It is
    // only stored here; what others know of the user changes when the user publishes a profile.
    const QString name = m_account->userName();
    const QString translated = qtTrId(kOwnDefaultNameId);
    if (!m_ownDefaultNames.contains(name) || name == translated
        || translated == QLatin1String(kOwnDefaultNameId))
        return;
    qCDebug(lcMessenger) << "translateOwnDefaultName"
                         << "The default user name follows the language";
    m_account->setUserName(translated);
}

// The default names in the new language, then the Info objects' texts.
void Messenger::retranslate()
{
    m_chats->translateFavoritesName();
    translateOwnDefaultName();
    emit m_infoEvents->retranslated();
}

} // namespace vorlane
