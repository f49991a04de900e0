#pragma once

#include "database/DatabaseManager.h"
#include "models/ModelEnvironment.h"
#include "persistor/PersistableObject.h"

#include <QTemporaryDir>

#include <memory>

// An account database in a temporary folder for the list model tests, with writes that return
// once the readable persistors have announced them (the models follow those), and a model
// environment over it.
class ModelTestDatabase : public ModelEnvironment
{
public:
    // Inline, so that constants of other files made from them see them initialised.
    static inline const QString kOwnKeyHash // URL-safe, as stored
        = QStringLiteral("--__AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=");
    static inline const QString kOwnKeyHashStandard
        = QStringLiteral("++//AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=");
    static inline const QString kSyncKeyHash // URL-safe
        = QStringLiteral("c3luYy1rZXktaGFzaC1vZi1tYWluLWRldmljZS0tLS0=");

    ModelTestDatabase();
    ~ModelTestDatabase() override;

    bool isOpen() const { return m_db != nullptr; }
    DatabaseManager *db() const { return m_db.get(); }
    QString path() const { return m_path; }

    // Each write runs in one writable transaction and waits for the readable persistor's signal.
    bool store(DatabaseManager::PersistorId table,
               const dwel::persistor::PersistableObjectPtrVector &records);
    bool remove(DatabaseManager::PersistorId table,
                const dwel::persistor::PersistableObjectPtrVector &records);
    bool clear(DatabaseManager::PersistorId table);
    // A suppression of change signals on the readable connection begins and ends.
    void endSuppression();

    DatabaseManager *modelDatabase() const override { return m_db.get(); }
    AvatarStorage *modelAvatarStorage() const override { return nullptr; }
    bool isOwnKeyHash(const QString &pkHash) const override;
    QByteArray ownKeyHash(bool urlSafe) const override;
    QByteArray syncKeyHash(bool urlSafe) const override;

private:
    bool write(DatabaseManager::PersistorId table,
               const std::function<bool(const dwel::persistor::PersistorPtr &)> &write);

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<DatabaseManager> m_db;
};
