#pragma once

#include <QObject>

class AppSettings;
class DatabaseManager;

namespace vorlane {

class GroupManager;
class MessageManager;

// The support chat. Not built yet: there is no support group. GUI thread.
class SupportManager : public QObject
{
    Q_OBJECT

public:
    SupportManager(AppSettings *settings, MessageManager *messages, GroupManager *groups,
                   DatabaseManager *db, QObject *parent = nullptr);
};

} // namespace vorlane
