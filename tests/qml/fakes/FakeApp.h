#pragma once

#include "FakeObject.h"

#include "app/platform/Permissions.h"

#include <QVariantMap>

// The updater as the App singleton shows it: status as core::ApplicationUpdater::UpdateStatus
// (Latest 0 ... DownloadingError 6); progressChanged is emitted by a test.
class FakeUpdater : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(int status MEMBER m_status NOTIFY statusChanged)
    Q_PROPERTY(bool needHardUpdate MEMBER m_needHardUpdate NOTIFY needHardUpdateChanged)
    Q_PROPERTY(QString latestVersion MEMBER m_latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(bool isSystemVersionSupported MEMBER m_isSystemVersionSupported NOTIFY
                   isSystemVersionSupportedChanged)
    Q_PROPERTY(QString minimumSupportedSystemVersion MEMBER m_minimumSupportedSystemVersion NOTIFY
                   minimumSupportedSystemVersionChanged)
    Q_PROPERTY(
        bool versionCheckAnswered MEMBER m_versionCheckAnswered NOTIFY versionCheckAnsweredChanged)

public:
    FakeUpdater(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("updater"), journal, parent)
    { }

    Q_INVOKABLE void startLoading() { journal("startLoading"); }
    Q_INVOKABLE void cancelLoading() { journal("cancelLoading"); }
    Q_INVOKABLE void checkLatestVersion() { journal("checkLatestVersion"); }

signals:
    void statusChanged();
    void needHardUpdateChanged(bool needHardUpdate);
    void latestVersionChanged();
    void isSystemVersionSupportedChanged();
    void minimumSupportedSystemVersionChanged();
    void versionCheckAnsweredChanged();
    void progressChanged(qlonglong bytesLoaded, qlonglong bytesTotal);

private:
    int m_status = 0;
    bool m_needHardUpdate = false;
    QString m_latestVersion;
    bool m_isSystemVersionSupported = true;
    QString m_minimumSupportedSystemVersion;
    bool m_versionCheckAnswered = false;
};

// The file drag out of the window: startDrag is journalled as "dnd" "startDrag".
class FakeDragAndDrop : public FakeObject
{
    Q_OBJECT

public:
    FakeDragAndDrop(Journal *journal, QObject *parent)
        : FakeObject(QStringLiteral("dnd"), journal, parent)
    { }

    Q_INVOKABLE void startDrag(const QString &attachmentId, const QString &fileName)
    {
        journal("startDrag", {attachmentId, fileName});
    }
};

// The App singleton of the Quick tests: what the documents read of the application object.
// translate() answers the text id itself, as a build without that translation does, unless texts
// holds one. updater is
// the fake one unless a test sets a real updater; permissions are the real checks, whose granted
// a test sets.
class FakeApp : public FakeObject
{
    Q_OBJECT
    Q_PROPERTY(int buildNumber MEMBER m_buildNumber NOTIFY buildNumberChanged)
    Q_PROPERTY(bool quitting MEMBER m_quitting NOTIFY quittingChanged)
    Q_PROPERTY(QObject *updater MEMBER m_updater NOTIFY updaterChanged)
    Q_PROPERTY(Permissions *permissions READ permissions CONSTANT)
    Q_PROPERTY(QObject *dnd READ dnd CONSTANT)
    Q_PROPERTY(
        QString invitationLanguage MEMBER m_invitationLanguage NOTIFY invitationLanguageChanged)
    // What translate() answers for "<language>:<id>"; any other id is answered with itself.
    Q_PROPERTY(QVariantMap texts MEMBER m_texts NOTIFY textsChanged)

public:
    FakeApp(Journal *journal, QObject *parent = nullptr)
        : FakeObject(QStringLiteral("app"), journal, parent),
          m_updater(new FakeUpdater(journal, this)), m_permissions(new Permissions(this)),
          m_dnd(new FakeDragAndDrop(journal, this))
    { }

    Permissions *permissions() const { return m_permissions; }
    QObject *dnd() const { return m_dnd; }

    Q_INVOKABLE QString translate(const QString &language, const QString &id) const
    {
        journal("translate", {language, id});
        return m_texts.value(language + QLatin1Char(':') + id, id).toString();
    }
    Q_INVOKABLE void restart() { journal("restart"); }

signals:
    void buildNumberChanged();
    void quittingChanged();
    void updaterChanged();
    void invitationLanguageChanged(const QString &language);
    void textsChanged();

private:
    int m_buildNumber = 1;
    bool m_quitting = false;
    QObject *m_updater;
    Permissions *m_permissions;
    QObject *m_dnd;
    QString m_invitationLanguage;
    QVariantMap m_texts;
};
