#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class AvatarStorage;
class DatabaseManager;
class QQmlEngine;

namespace vorlane {
class PickedFileCopies;
} // namespace vorlane

// What the list models need of the messenger that sits above them. The messenger implements it;
// a model created by a document finds it as the engine's "Messenger" singleton (find), tests hand
// a fake to setEnvironment. The database and avatar storage may be null before login.
class ModelEnvironment
{
public:
    virtual ~ModelEnvironment() = default;

    virtual DatabaseManager *modelDatabase() const = 0;
    virtual AvatarStorage *modelAvatarStorage() const = 0;
    // Whether the key hash is the account's own, whichever Base64 alphabet it uses.
    virtual bool isOwnKeyHash(const QString &pkHash) const = 0;
    // The account's own key hash, standard or URL-safe Base64.
    virtual QByteArray ownKeyHash(bool urlSafe) const = 0;
    // The key hash of the main device this desktop is linked to; empty when it is not linked.
    virtual QByteArray syncKeyHash(bool urlSafe) const = 0;
    // Where attachment previews put the private copies of picked files; null: none are made.
    virtual vorlane::PickedFileCopies *pickedFileCopies() const { return nullptr; }

    // The environment of the QML engine object lives in, or null outside an engine.
    static ModelEnvironment *find(QObject *object);
    // The engine's "Messenger" singleton for object, or null outside an engine.
    static QObject *messengerObject(QObject *object);
    static QObject *messengerObject(QQmlEngine *engine);
};

#define ModelEnvironment_iid "dwel.vorlane.ModelEnvironment"
Q_DECLARE_INTERFACE(ModelEnvironment, ModelEnvironment_iid)
