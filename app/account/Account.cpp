#include "app/account/Account.h"

#include "app/account/AccountLogging.h"
#include "foundation/config/JsonConfig.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kConfigFile = QStringLiteral("account.json");

QJsonObject widget(const char *id)
{
    return QJsonObject {{QStringLiteral("id"), QString::fromLatin1(id)}};
}

QString decodeLayout(const QString &stored)
{
    const QByteArray packed = QByteArray::fromBase64(stored.toUtf8());
    return QString::fromUtf8(qUncompress(packed));
}

} // namespace

Account::Account(const QString &path) : m_dir(path)
{
    const QString configPath = m_dir.absoluteFilePath(kConfigFile);
    qCDebug(lcAccount) << "Account"
                       << "config path:" << configPath;
    // Only a folder the registrar is making has none: its configuration is written next.
    if (!QFileInfo::exists(configPath)) {
        qCDebug(lcAccount) << "Account"
                           << "no config file yet: a new account";
        return;
    }
    m_config = QSharedPointer<dwel::config::Config>(new dwel::config::JsonConfig(configPath));
    m_id = m_dir.dirName();
    m_name = m_config->value(QStringLiteral("name")).toString();
}

bool Account::holdsAccount(const QString &path)
{
    return QFileInfo::exists(QDir(path).absoluteFilePath(kConfigFile));
}

void Account::init(const QString &name)
{
    m_name = name;
    m_config = QSharedPointer<dwel::config::Config>(
        new dwel::config::JsonConfig(m_dir.absoluteFilePath(kConfigFile)));
    m_config->setValue(QStringLiteral("name"), name);
    m_config->sync();
}

QString Account::path(const QString &fileName) const
{
    return fileName.isEmpty() ? m_dir.absolutePath() : m_dir.absoluteFilePath(fileName);
}

QVariant Account::config(const QString &key, const QVariant &defaultValue) const
{
    return m_config ? m_config->value(key, defaultValue) : defaultValue;
}

QVariant Account::config(const QString &key) const
{
    return config(key, QVariant());
}

QString Account::text(const char *key) const
{
    const QVariant value = config(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

qlonglong Account::number(const char *key) const
{
    const QVariant value = config(QString::fromLatin1(key));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    default:
        return 0;
    }
}

template<typename T, typename Signal>
void Account::write(const char *key, const T &value, Signal changed)
{
    if (!m_config)
        return;
    m_config->setValue(QString::fromLatin1(key), QVariant::fromValue(value));
    emit(this->*changed)(value);
}

#define VORLANE_ACCOUNT_TEXT(getter, setter, key) \
    QString Account::getter() const \
    { \
        return text(key); \
    } \
    void Account::setter(const QString &value) \
    { \
        if (getter() != value) \
            write(key, value, &Account::getter##Changed); \
    }

#define VORLANE_ACCOUNT_NUMBER(type, getter, setter, key) \
    type Account::getter() const \
    { \
        return type(number(key)); \
    } \
    void Account::setter(type value) \
    { \
        if (getter() != value) \
            write(key, value, &Account::getter##Changed); \
    }

VORLANE_ACCOUNT_TEXT(userName, setUserName, "user.name")
VORLANE_ACCOUNT_TEXT(userOrganization, setUserOrganization, "user.organization")
VORLANE_ACCOUNT_TEXT(userPosition, setUserPosition, "user.position")
VORLANE_ACCOUNT_TEXT(userAvatar, setUserAvatar, "user.avatar")
VORLANE_ACCOUNT_TEXT(syncPkHash, setSyncPkHash, "sync.pkhash")
VORLANE_ACCOUNT_TEXT(syncId, setSyncId, "sync.id")
VORLANE_ACCOUNT_TEXT(wsLastMessageId, setWsLastMessageId, "ws.lastMessageId")
VORLANE_ACCOUNT_NUMBER(qlonglong, friendsLastUpdate, setFriendsLastUpdate, "friends.lastUpdate")
VORLANE_ACCOUNT_TEXT(friendRequestTemplate, setFriendRequestTemplate, "friends.template")
VORLANE_ACCOUNT_NUMBER(qlonglong, groupsLastUpdate, setGroupsLastUpdate, "groups.lastUpdate")
VORLANE_ACCOUNT_TEXT(shortContactLink, setShortContactLink, "contact.shortLink")
VORLANE_ACCOUNT_TEXT(compressionParameters, setCompressionParameters, "compression.parameters")
VORLANE_ACCOUNT_NUMBER(int, onboardingHQ, setOnboardingHQ, "onboarding.hq")
VORLANE_ACCOUNT_NUMBER(int, onboardingHQLabel, setOnboardingHQLabel, "onboarding.hqLabel")
VORLANE_ACCOUNT_TEXT(networkProviderAddress, setNetworkProviderAddress, "network.provider")
VORLANE_ACCOUNT_TEXT(networkDefaultAddress, setNetworkDefaultAddress, "network.default")
VORLANE_ACCOUNT_TEXT(networkUrl, setNetworkUrl, "network.url")

#undef VORLANE_ACCOUNT_TEXT
#undef VORLANE_ACCOUNT_NUMBER

qlonglong Account::profileLastUpdate() const
{
    return number("profile.lastUpdate");
}

void Account::setProfileLastUpdate(qlonglong value)
{
    if (value > profileLastUpdate())
        write("profile.lastUpdate", value, &Account::profileLastUpdateChanged);
}

QString Account::dashboardLayout() const
{
    const QString stored = text("dashboard.layout");
    return stored.isEmpty() ? defaultLayout() : decodeLayout(stored);
}

void Account::setDashboardLayout(const QString &layout)
{
    if (layout == dashboardLayout() || !m_config)
        return;
    const QString stored = QString::fromLatin1(qCompress(layout.toUtf8(), 9).toBase64());
    m_config->setValue(QStringLiteral("dashboard.layout"), stored);
    emit dashboardLayoutChanged(layout);
}

QString Account::defaultLayout() const
{
    QJsonObject grid = widget("horizontal_grid");
    grid.insert(QStringLiteral("items"),
                QJsonArray {widget("friend_requests"), widget("friend_invite")});
    QJsonObject support = widget("support");
    support.insert(QStringLiteral("show_unread_messages"), false);
    const QJsonArray layout {widget("my_contact"), grid, widget("news"), support, widget("donate")};
    return QLatin1Char('\n')
        + QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Indented));
}
