#pragma once

#include <QObject>
#include <QUrl>

class Journal;
class RigTools;

// Takes every address a document opens with Qt.openUrlExternally (of the schemes a page might
// hand over: web, file, mail, script and data addresses) and journals it as "desktop" "openUrl"
// with the address as text, and hands it to Rig.openedUrls, so that no browser or file manager
// starts during a test.
class UrlOpenings : public QObject
{
    Q_OBJECT

public:
    UrlOpenings(Journal *journal, RigTools *tools, QObject *parent);
    ~UrlOpenings() override;

public slots:
    void open(const QUrl &url);

private:
    Journal *m_journal;
    RigTools *m_tools;
};
