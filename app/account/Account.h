#pragma once

#include "api/ClientAccount.h"
#include "foundation/config/Config.h"

#include <QDir>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

// One user account: its folder in the data root and the typed face of its "account.json".
//
// Built over a folder, the account reads account.json when it exists (it is then valid, and
// its id is the folder's name); init() makes a new configuration for a folder that has none. Every
// setter of a key compares with the stored value first and only then changes it and emits the
// key's change signal; the configuration writes the whole file atomically once the event loop's
// turn of the change is over (config()->sync() writes at once). Keys without a property
// are reached through config(key). No Qt parent: the account manager owns accounts. GUI
// thread only. Key access needs a configuration (isValid() or after init()).
class Account : public QObject, public vorlane::ClientAccount
{
    Q_OBJECT
    Q_PROPERTY(QString friendRequestTemplate READ friendRequestTemplate WRITE
                   setFriendRequestTemplate NOTIFY friendRequestTemplateChanged)
    Q_PROPERTY(QString dashboardLayout READ dashboardLayout NOTIFY dashboardLayoutChanged)
    Q_PROPERTY(QString shortContactLink READ shortContactLink NOTIFY shortContactLinkChanged)
    Q_PROPERTY(QString compressionParameters READ compressionParameters NOTIFY
                   compressionParametersChanged)
    Q_PROPERTY(int onboardingHQ READ onboardingHQ WRITE setOnboardingHQ NOTIFY onboardingHQChanged)
    Q_PROPERTY(int onboardingHQLabel READ onboardingHQLabel WRITE setOnboardingHQLabel NOTIFY
                   onboardingHQLabelChanged)
    Q_PROPERTY(QString networkProviderAddress READ networkProviderAddress WRITE
                   setNetworkProviderAddress NOTIFY networkProviderAddressChanged)
    Q_PROPERTY(QString networkDefaultAddress READ networkDefaultAddress WRITE
                   setNetworkDefaultAddress NOTIFY networkDefaultAddressChanged)
    Q_PROPERTY(QString networkUrl READ networkUrl WRITE setNetworkUrl NOTIFY networkUrlChanged)

public:
    explicit Account(const QString &path);
    // Whether the folder holds an account's configuration.
    static bool holdsAccount(const QString &path);

    void init(const QString &name);

    // The absolute path of fileName inside the folder; the folder itself for an empty name.
    QString path(const QString &fileName) const override;
    QString id() const { return m_id; }
    QString name() const { return m_name; }
    bool isValid() const { return !m_id.isEmpty(); }

    QSharedPointer<dwel::config::Config> config() const { return m_config; }
    Q_INVOKABLE QVariant config(const QString &key, const QVariant &defaultValue) const override;
    Q_INVOKABLE QVariant config(const QString &key) const;

    QString userName() const;
    void setUserName(const QString &value);
    QString userOrganization() const;
    void setUserOrganization(const QString &value);
    QString userPosition() const;
    void setUserPosition(const QString &value);
    QString userAvatar() const;
    void setUserAvatar(const QString &value);
    QString syncPkHash() const;
    void setSyncPkHash(const QString &value);
    QString syncId() const;
    void setSyncId(const QString &value);
    QString wsLastMessageId() const override;
    void setWsLastMessageId(const QString &value) override;
    qlonglong profileLastUpdate() const;
    // Only a value greater than the stored one is written.
    void setProfileLastUpdate(qlonglong value);
    qlonglong friendsLastUpdate() const;
    void setFriendsLastUpdate(qlonglong value);
    QString friendRequestTemplate() const;
    void setFriendRequestTemplate(const QString &value);
    qlonglong groupsLastUpdate() const;
    void setGroupsLastUpdate(qlonglong value);
    // Stored compressed (Qt's qCompress form) in standard Base64; the default layout when
    // nothing is stored, an empty text when the stored value does not decode.
    QString dashboardLayout() const;
    void setDashboardLayout(const QString &layout) override;
    QString shortContactLink() const;
    void setShortContactLink(const QString &value) override;
    QString compressionParameters() const;
    void setCompressionParameters(const QString &value) override;
    int onboardingHQ() const;
    void setOnboardingHQ(int value);
    int onboardingHQLabel() const;
    void setOnboardingHQLabel(int value);
    QString networkProviderAddress() const override;
    void setNetworkProviderAddress(const QString &value) override;
    QString networkDefaultAddress() const override;
    void setNetworkDefaultAddress(const QString &value) override;
    QString networkUrl() const;
    void setNetworkUrl(const QString &value);

    QString defaultLayout() const override;

signals:
    void userNameChanged(const QString &userName);
    void userOrganizationChanged(const QString &userOrganization);
    void userPositionChanged(const QString &userPosition);
    void userAvatarChanged(const QString &userAvatar);
    void syncPkHashChanged(const QString &syncPkHash);
    void syncIdChanged(const QString &syncId);
    void wsLastMessageIdChanged(const QString &wsLastMessageId);
    void profileLastUpdateChanged(qlonglong profileLastUpdate);
    void friendsLastUpdateChanged(qlonglong friendsLastUpdate);
    void friendRequestTemplateChanged(const QString &templateText);
    void groupsLastUpdateChanged(qlonglong groupsLastUpdate);
    void dashboardLayoutChanged(const QString &layout);
    void shortContactLinkChanged(const QString &shortContactLink);
    void compressionParametersChanged(const QString &compressionParameters);
    void onboardingHQChanged(int value);
    void onboardingHQLabelChanged(int value);
    void networkProviderAddressChanged(const QString &networkProviderAddress);
    void networkDefaultAddressChanged(const QString &networkDefaultAddress);
    void networkUrlChanged(const QString &networkUrl);

private:
    // Writes value under key when it differs from the stored one, then emits changed(value).
    template<typename T, typename Signal>
    void write(const char *key, const T &value, Signal changed);
    QString text(const char *key) const;
    qlonglong number(const char *key) const;

    QDir m_dir;
    QString m_id;
    QString m_name;
    QSharedPointer<dwel::config::Config> m_config;
};
