#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the first account of the account manager tells the migration steps about its user.
struct MigrationAccount
{
    QString userName;
    QString userOrganization;
    QString userPosition;
    QString syncPkHash; // the main device's key hash on a linked device, else empty
    QString avatarsPath; // the account's "avatars" folder
};

// Services of later layers that some migration steps need, injected by whoever builds the
// Migrator. The defaults keep the steps working without those layers.
struct MigrationHooks
{
    // The links found in a message text, in order of appearance (Utils::getUrlsFromText).
    // Default: http, https and "www." links up to the next white space.
    std::function<QStringList(const QString &text)> getUrlsFromText;
    // The account at index 0 of the account manager; none when there is no account (the
    // default).
    std::function<std::optional<MigrationAccount>()> firstAccount;
};

MigrationHooks defaultMigrationHooks();
