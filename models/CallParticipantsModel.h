#pragma once

#include <QAbstractListModel>
#include <QQmlParserStatus>

class InfoEnvironment;
class ModelEnvironment;

// The participants connected to one running group call, in the order of joining, fed by the
// call manager's events of sessionId (relayed through InfoEvents). The own account's row has id
// 1. A participant whose key hash the call does not know (not the account, not a member of the
// call's group, not the partner of a one-to-one call) keeps its row but shows no key hash, so
// the interface names it unknown rather than whoever it claims to be. Held in memory only; GUI
// thread.
class CallParticipantsModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { PkHashRole = Qt::UserRole, IdRole, HasVideoRole, SpeakingRole };

    explicit CallParticipantsModel(QObject *parent = nullptr);

    void setEnvironment(ModelEnvironment *models, InfoEnvironment *info);
    void classBegin() override { }
    void componentComplete() override;

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &sessionId);
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void clear();
    // Whether a row carries exactly this key hash (unknown participants' claims do not count).
    Q_INVOKABLE bool hasParticipant(const QString &pkHash) const;
    // The row of id; 0 stands for the own account's row. -1 when there is none.
    int findParticipant(qlonglong id) const;

public slots:
    void participantJoined(const QString &pkHash, qlonglong id, bool hasVideo);
    void participantLeaved(qlonglong id);
    void participantVideoChanged(qlonglong id, bool hasVideo);
    void participantSpeakingChanged(qlonglong id, bool speaking);

signals:
    void sessionIdChanged();
    void countChanged();

private:
    struct CallParticipant
    {
        qint64 id = 0;
        QString pkHash;
        bool hasVideo = false;
        bool speaking = false;
        bool known = false;
    };

    QString shownKeyHash(const CallParticipant &participant) const;
    // Whether the call of sessionId has a place for pkHash.
    bool isKnownToCall(const QString &pkHash) const;
    void setFlag(qlonglong id, bool CallParticipant::*flag, bool value, int role);

    ModelEnvironment *m_models = nullptr;
    QString m_sessionId;
    QList<CallParticipant> m_rows;
};
