#pragma once

#include "ProgramInstance.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// One account's test build with its main window on a display, driven only through the input
// commands as a person would. Every call answers "" when it did what it says, else the reason,
// naming the item.
class RoadInstance : public ProgramInstance
{
public:
    RoadInstance(const QString &key, const QString &server, const QString &display,
                 const QString &language);

    QString title() const { return m_title; }
    // The main window's title, when the instance key is not in it.
    void setTitle(const QString &title) { m_title = title; }

    // Starts the program, logs it in and waits until its main window is shown and active.
    QString start();

    // An item is named by objectName, looked for inside the item named within when that is
    // given, and when text is not null the one showing text.
    QString click(const QString &objectName, const QString &within = {},
                  const QString &text = QString(), const QString &button = {});
    // Keys at least intervalMs apart, as a person types; as fast as they go with 0.
    QString type(const QString &text, int intervalMs = 0);
    QString key(const QString &sequence);
    QString waitFor(const QString &objectName, const QString &property, const QJsonValue &value,
                    const QString &within = {}, const QString &text = QString());
    // Turns the wheel over the item named flickable until the item named objectName lies in the
    // window, as a person scrolls to a control below the fold.
    QString reveal(const QString &objectName, const QString &flickable);
    // Until the main window (or a window kept above it) has the keyboard focus, as a person
    // waits for the window to take the keys before typing: a closing menu hands the focus back
    // through the window manager. A key sent before would ask for the focus a second time, and
    // handling that second request the window manager takes it away again a moment after the
    // first gave it: a field that closes without the focus (the file dialog's path field) loses
    // what is being typed.
    QString focused();
    // Until no shown item has the name (closed, or destroyed).
    QString gone(const QString &objectName, const QString &within = {},
                 const QString &text = QString());
    // The item's answer (geometry, text, visible...); empty when there is none.
    QJsonObject item(const QString &objectName, const QString &within = {},
                     const QString &text = QString()) const;
    // The window (the main one unless named) grabbed to path and its layout checked.
    QString shot(const QString &path, const QJsonObject &expectations = {},
                 const QString &window = {});
    // The call seam's state: the calls held and the call window's.
    QJsonObject callState() const;

    QString clipboard() const;
    // The main window's width.
    double windowWidth() const;
    // The stored messages, oldest first.
    QJsonArray messages() const;
    // Waits until the stored message with text has status (and the direction given).
    QString storedStatus(const QString &text, bool incoming, const QString &status) const;
    // Lines of the log that fail the road: QML warnings, and any line holding one of secrets.
    QStringList badLogLines(const QStringList &secrets);
    // The warning, error and fatal lines of the log after its last line holding from (all of
    // them with an empty from).
    QStringList seriousLogLines(const QString &from = {});

    static constexpr int kWaitMs = 30000;
    // How long an answer may take: longer than the program's own wait, so that a wait that runs
    // out is answered with its reason, and a program busy starting a call page is waited for.
    static constexpr int kAnswerMs = kWaitMs + 60000;

private:
    QJsonObject call(const char *name, QJsonObject arguments) const;
    static QJsonObject target(const QString &objectName, const QString &within,
                              const QString &text);
    static QString reason(const char *what, const QString &objectName, const QJsonObject &answer);

    QString m_title;
    QString m_language;
};
