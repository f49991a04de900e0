#pragma once

#include "models/ModelEnvironment.h"
#include "support/TestDatabase.h"

// An account database in a temporary folder for the list model tests (support/TestDatabase)
// and a model environment over it.
class ModelTestDatabase : public TestDatabase, public ModelEnvironment
{
public:
    // Inline, so that constants of other files made from them see them initialised.
    static inline const QString kOwnKeyHash // URL-safe, as stored
        = QStringLiteral("--__AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=");
    static inline const QString kOwnKeyHashStandard
        = QStringLiteral("++//AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=");
    static inline const QString kSyncKeyHash // URL-safe
        = QStringLiteral("c3luYy1rZXktaGFzaC1vZi1tYWluLWRldmljZS0tLS0=");

    DatabaseManager *modelDatabase() const override { return db(); }
    AvatarStorage *modelAvatarStorage() const override { return nullptr; }
    bool isOwnKeyHash(const QString &pkHash) const override;
    QByteArray ownKeyHash(bool urlSafe) const override;
    QByteArray syncKeyHash(bool urlSafe) const override;
};
