#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// Checks a pasted contact link without blocking, the QML type ContactLinkCheck. check(link) asks
// checker (a vorlane::LinkChecker) which contact URL the link stands for; a short link of the
// service is looked up once. busy holds until the answer, checks asked meanwhile are ignored, and
// an answer that comes after the object is gone is dropped. answered gives the contact URL, the
// empty text for a link that is none; without a checker every link is none. GUI thread only.
class ContactLinkCheck : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *checker READ checker WRITE setChecker NOTIFY checkerChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ContactLinkCheck(QObject *parent = nullptr);

    QObject *checker() const { return m_checker; }
    void setChecker(QObject *checker);
    bool busy() const { return m_busy; }

    // False when a check is already running: the link is not checked.
    Q_INVOKABLE bool check(const QString &link);

signals:
    void checkerChanged();
    void busyChanged();
    void answered(const QString &contactUrl);

private:
    void setBusy(bool busy);

    QPointer<QObject> m_checker;
    bool m_busy = false;
};
