#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QQuickTextDocument;
class QTextDocument;

// What a click on a link in a message opens, the QML type LinkOpener. A link whose shown text is
// a web address other than its target (Utils::linkTextMisleads) opens only once the person has
// seen where it leads: openFrom() asks with confirmationWanted, and openConfirmed() goes on. A
// contact link belongs to the program: contactLinkActivated gives the contact URL it stands for.
// Any other link opens in the system's handler only when its scheme is http or https, a link
// written without a scheme being read as https; everything else (mailto, file, smb,
// javascript...) is ignored. Telling a short link of the service from others takes a lookup
// (checker, a vorlane::LinkChecker): busy holds until it answers, clicks meanwhile are ignored,
// and an answer that comes after the opener is gone is dropped. Without a checker no link is a
// contact link. GUI thread only. Log category "linkopener".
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
    // A click on link in the rich text of document: opens it, or first asks when a text the
    // document shows for it misleads.
    Q_INVOKABLE void openFrom(QQuickTextDocument *document, const QString &link);
    // The person saw the target and still wants the link.
    Q_INVOKABLE void openConfirmed(const QString &link) { open(link); }
    // The address a link leads to, as a person reads it (for a hover hint or a question); for a
    // link that the system's handler may not open, the link as it is.
    Q_INVOKABLE static QString destination(const QString &link);

    // The address an ordinary link opens in the system's handler; an empty URL when it may not
    // be opened.
    static QUrl externalUrl(const QString &link);
    // The plain texts document shows as anchors of href, in document order.
    static QStringList anchorTexts(const QTextDocument *document, const QString &href);

signals:
    void checkerChanged();
    void busyChanged();
    void contactLinkActivated(const QString &url);
    // The link's shown text is another address than destination: open it with openConfirmed().
    void confirmationWanted(const QString &link, const QString &destination);

private:
    void setBusy(bool busy);
    void openExternally(const QString &link);

    QPointer<QObject> m_checker;
    bool m_busy = false;
};
