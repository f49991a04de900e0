#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

// What a click on a link in a message opens, the QML type LinkOpener. A contact link belongs to
// the program: contactLinkActivated gives the contact URL it stands for. Any other link opens in
// the system's handler only when its scheme is http, https or mailto, a link written without a
// scheme being read as https; everything else (file, smb, javascript...) is ignored. Telling a
// short link of the service from others takes a lookup (checker, a vorlane::LinkChecker): busy
// holds until it answers, clicks meanwhile are ignored, and an answer that comes after the
// opener is gone is dropped. Without a checker no link is a contact link. GUI thread only. Log
// category "linkopener".
class LinkOpener : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *checker READ checker WRITE setChecker NOTIFY checkerChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LinkOpener(QObject *parent = nullptr);

    QObject *checker() const { return m_checker; }
    void setChecker(QObject *checker);
    bool busy() const { return m_busy; }

    Q_INVOKABLE void open(const QString &link);

    // The address an ordinary link opens in the system's handler; an empty URL when it may not
    // be opened.
    static QUrl externalUrl(const QString &link);

signals:
    void checkerChanged();
    void busyChanged();
    void contactLinkActivated(const QString &url);

private:
    void setBusy(bool busy);
    void openExternally(const QString &link);

    QPointer<QObject> m_checker;
    bool m_busy = false;
};
