// The call page's local media in headless Chromium with its fake devices (three microphones,
// two cameras, three speakers): what the enumeration lists, which devices the page asks
// getUserMedia for, and how it falls back when a device goes away or the system's default
// changes. page/devices_harness.html runs one scenario per frame, the frames of a batch in one
// browser (page/devices_runner.html); each reports, with device ids replaced by labels, the
// requests, the senders' tracks, the tracks still open and what the page told the call window.
#undef QT_NO_CAST_FROM_ASCII
#include "HeadlessChromium.h"
#include "support/TestMain.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The pages' "REPORT <json>" console lines, as the browser logs them to stderr, by query.
QHash<QString, QJsonObject> readDeviceReports(const QByteArray &log)
{
    // Keyed by the decoded query, so a second report for the same query replaces the first.
    QHash<QString, QJsonObject> reports;
    // The opening quote belongs to the marker: the browser logs a console message in quotes
    // followed by its source, and those two ends frame the JSON.
    const QByteArray marker = "\"REPORT ";
    // Moving on by one byte from the last match is enough to find the next marker, and a report
    // that could not be read does not stop the search for later ones.
    for (int start = log.indexOf(marker); start >= 0; start = log.indexOf(marker, start + 1)) {
        // The marker is 8 bytes long, so one found at 40 puts the first byte of the JSON at 48.
        const int from = start + int(marker.size());
        // Gives -1 while the rest of the line has not arrived yet. The check below then drops the
        // piece, and the caller's next poll reads the line again in full.
        const int end = log.indexOf("\", source:", from);
        // Text that does not parse becomes an empty object, not an error, and the isEmpty() test
        // below leaves it out.
        const QJsonObject report = QJsonDocument::fromJson(log.mid(from, end - from)).object();
        if (end >= 0 && !report.isEmpty())
            reports.insert(QUrl::fromPercentEncoding(report.value("query").toString().toUtf8()),
                           report);
    }
    return reports;
}

// Runs the scenarios side by side, one frame each in one browser; their reports by query, and
// the end of the browser's log in *log for a scenario that did not report.
QHash<QString, QJsonObject> runDeviceScenarios(const QStringList &queries, QByteArray *tail)
{
    // Each run gets a fresh profile directory, so no browser state passes between batches.
    // Declared before the process, it is removed after the process object is gone.
    const QTemporaryDir profile;
    QProcess browser;
    QByteArray log;
    // Connected before start() so that no early output is missed. The lambda runs while qWaitFor()
    // below turns the event loop; without that loop the log would stay empty.
    QObject::connect(&browser, &QProcess::readyReadStandardError,
                     [&] { log += browser.readAllStandardError(); });
    // The queries travel as one JSON array in the URL's fragment. Percent-encoding keeps their
    // spaces, "&" and "=" from being read as part of the URL: ["case=no camera"] becomes
    // %5B%22case%3Dno%20camera%22%5D.
    const QString hash = QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(queries)).toJson(QJsonDocument::Compact))));
    // Both place markers are filled by a single arg() call, so a "%22" or "%5B" inside the encoded
    // queries is not itself taken for a place marker. The fake-ui switch answers the permission
    // prompt without a user, and logging to stderr is what brings the pages' REPORT lines to this
    // process.
    browser.start(headlesschromium::executable(),
                  headlesschromium::arguments(profile.path(), QSize(1000, 800))
                      << QStringLiteral("--use-fake-ui-for-media-stream")
                      << QStringLiteral("--use-fake-device-for-media-stream=device-count=2")
                      << QStringLiteral("--enable-logging=stderr") << QStringLiteral("--v=0")
                      << QStringLiteral("file://%1/page/devices_runner.html#%2")
                             .arg(QStringLiteral(VORLANE_TESTS_DIR "/calls"), hash));
    QHash<QString, QJsonObject> reports;
    // A browser that ends early or misses a report leaves it out: the log then tells why.
    [[maybe_unused]] const bool settled = QTest::qWaitFor(
        [&] {
            // The whole log is parsed anew at each poll, because one report can arrive split over
            // several reads.
            reports = readDeviceReports(log);
            // Reports are counted by distinct query. Two scenarios with the same query would count
            // as one, and the wait would then run to its full timeout.
            return reports.size() >= queries.size() || browser.state() == QProcess::NotRunning;
        },
        headlesschromium::kTimeoutMs * 2);
    browser.terminate();
    // waitForFinished() also returns false when the browser had already ended; kill() then finds
    // no process and the second wait returns at once. A browser that ignores terminate() gets ten
    // seconds before it is killed.
    if (!browser.waitForFinished(10000)) {
        browser.kill();
        browser.waitForFinished();
    }
    // Takes what is still in the process's buffer, so that the tail holds the browser's last
    // words.
    log += browser.readAllStandardError();
    // The fake camera floods the log with lines about frames it cannot send.
    QByteArrayList lines;
    // REPORT lines are left out too: their long JSON would use up the 3000 bytes kept for the
    // messages that explain a failure.
    for (const QByteArray &line : log.split('\n'))
        if (!line.contains("cannot send frame") && !line.contains("REPORT"))
            lines.append(line);
    *tail = lines.join('\n').right(3000);
    // May hold fewer reports than there were queries; devices() turns a missing one into a failure
    // of its own row.
    return reports;
}

// Text of a single JSON value for failure messages.
QString compact(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects, so the value is wrapped in an array and the
    // two brackets are cut off again: true is written as [true] and comes back as true.
    return QString::fromUtf8(QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// Log lines compared with runs of spaces folded: the page joins "text: " and a value with one.
bool logHolds(const QJsonArray &logs, const QString &text)
{
    // simplified() also trims the ends, so "video error: " is looked for as "video error:" and
    // matches whatever the page put after it.
    const QString wanted = text.simplified();
    for (const QJsonValue &line : logs)
        if (line.toString().simplified().contains(wanted))
            return true;
    // Neither the order of the lines nor how often one occurs is checked, only that some line
    // contains the text.
    return false;
}

// The text must be a valid JSON object. One that does not parse gives an empty object, and
// devices() would then have nothing to compare for that row.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// One scenario of the harness: its query, the report's values it must show, and the log lines
// it must hold ("logged").
struct DeviceScenario
{
    // Becomes the name of the test row.
    const char *name;
    // Does two jobs: it tells the harness page what to run, and it is the key under which the
    // page's report is found again. It therefore has to be unique in the list.
    QString query;
    // JSON text naming only the values that matter to this scenario; what the report holds beyond
    // them is not compared.
    const char *expected;
};

// Built at the first call and kept for the whole run, so initTestCase() and devices_data() go
// through the same list and the returned reference stays valid.
const QList<DeviceScenario> &deviceScenarios()
{
    // In "requests", "any" is a request without a particular device and "exact:" one for the named
    // device. A sender reads as its track's label, "live" or "ended", then "on" or "off" for
    // enabled: a muted microphone is "live off", a stopped camera "ended on". "senders": 2 after a
    // change of device shows that the track was replaced in its sender, as adding it anew would
    // make three.
    static const QList<DeviceScenario> scenarios {
        {"fake devices are listed; their defaults have no real device", "case=fake devices",
         R"({
                "mediaDevices": {
                    "audioinput": ["Fake Default Audio Input", "Fake Audio Input 1", "Fake Audio Input 2"],
                    "videoinput": ["fake_device_0", "fake_device_1"],
                    "audiooutput": ["Fake Default Audio Output", "Fake Audio Output 1", "Fake Audio Output 2"]},
                "requests": ["audio=any video=any", "video=exact:fake_device_0", "audio=any video=any"],
                "liveTracks": ["Fake Default Audio Input", "fake_device_0"],
                "ownTile": {"hidden": false, "video": ["fake_device_0"]},
                "busy": false,
                "logged": ["!!! ENUMERATE MANUALLY !!!", "!!! ENUMERATE !!!",
                           "!! error locating audioinput by groupId: ",
                           "!! error locating audiooutput by groupId: "]})"},
        {"the system's default microphone and speaker are taken at the start",
         "case=system defaults",
         R"({
                "requests": ["audio=any video=any", "audio=exact:Fake Audio Input 2",
                             "video=exact:fake_device_0"],
                "audioDevice": "Fake Audio Input 2", "outputDevice": "Fake Audio Output 1",
                "liveTracks": ["Fake Audio Input 2", "fake_device_0"],
                "logged": ["selecting audio stream by: Fake Audio Input 2",
                           "selecting audio output device by: Fake Audio Output 1"]})"},
        {"the communications device comes before the default",
         "case=system defaults&communications=Fake Audio Input 1",
         R"({
                "requests": ["audio=any video=any", "audio=exact:Fake Audio Input 1",
                             "video=exact:fake_device_0"],
                "audioDevice": "Fake Audio Input 1",
                "liveTracks": ["Fake Audio Input 1", "fake_device_0"]})"},
        {"a phone's camera is passed over at the start", "case=phone camera at start",
         R"({
                "requests": ["audio=any video=any", "video=exact:fake_device_1"],
                "liveTracks": ["Fake Default Audio Input", "fake_device_1"],
                "ownTile": {"hidden": false, "video": ["fake_device_1"]}})"},
        {"a phone's camera is passed over when video turns on",
         "case=phone camera when video turns on&video=off",
         R"({
                "requests": ["audio=any", "video=any", "video=exact:fake_device_1"],
                "videoDevice": "fake_device_1", "turnLocalVideo": [true],
                "liveTracks": ["Fake Default Audio Input", "fake_device_1"]})"},
        {"a phone's camera the user picks is used", "case=phone camera chosen by the user",
         R"({
                "requests": ["audio=any video=any", "video=exact:fake_device_1", "video=any",
                             "video=exact:fake_device_0"],
                "videoDevice": "fake_device_0", "videoSender": "fake_device_0 live on",
                "senders": 2, "liveTracks": ["Fake Default Audio Input", "fake_device_0"]})"},
        {"chosen devices are asked for exactly and replace the senders' tracks",
         "case=chosen devices",
         R"({
                "requests": ["audio=any video=any", "video=exact:fake_device_0",
                             "audio=exact:Fake Audio Input 1", "video=any",
                             "video=exact:fake_device_1"],
                "audioDevice": "Fake Audio Input 1", "videoDevice": "fake_device_1",
                "audioSender": "Fake Audio Input 1 live on", "videoSender": "fake_device_1 live on",
                "senders": 2, "liveTracks": ["Fake Audio Input 1", "fake_device_1"],
                "resetAudioDevice": [], "turnLocalVideo": [true]})"},
        {"a microphone chosen while muted unmutes and is used",
         "case=microphone chosen while muted",
         R"({
                "muteMicrophone": false, "audioDevice": "Fake Audio Input 1",
                "audioSender": "Fake Audio Input 1 live on", "senders": 2,
                "liveTracks": ["Fake Audio Input 1", "fake_device_0"]})"},
        {"a chosen microphone that is gone falls back to any microphone",
         "case=chosen microphone gone",
         R"({
                "requests": ["audio=any video=any", "video=exact:fake_device_0",
                             "audio=exact:vanished-microphone", "audio=any"],
                "audioSender": "Fake Default Audio Input live on", "senders": 2,
                "resetAudioDevice": ["Fake Default Audio Input"], "turnLocalVideo": [true],
                "liveTracks": ["Fake Default Audio Input", "fake_device_0"],
                "logged": ["error loading audio device id: vanished-microphone"]})"},
        {"a chosen camera that is gone turns video off", "case=chosen camera gone",
         R"({
                "enableVideo": false, "videoDevice": "", "turnLocalVideo": [false],
                "videoSender": "fake_device_0 ended on", "senders": 2,
                "liveTracks": ["Fake Default Audio Input"],
                "ownTile": {"hidden": true, "video": []},
                "logged": ["error loading camera device id: vanished-camera"]})"},
        {"the chosen camera unplugged: one enumeration, video off", "case=camera unplugged",
         R"({
                "enumerations": 1, "enableVideo": false, "videoDevice": "",
                "turnLocalVideo": [true, false], "videoSender": "fake_device_1 ended on",
                "senders": 2, "liveTracks": ["Fake Default Audio Input"],
                "ownTile": {"hidden": true, "video": []},
                "logged": ["selected video input removed: fake_device_1"]})"},
        {"the system's defaults change after the user chose real devices",
         "case=default microphone and speaker change",
         R"({
                "enumerations": 1,
                "resetAudioDevice": ["Fake Audio Input 2"],
                "resetOutputDevice": ["Fake Audio Output 2"],
                "audioDevice": "Fake Audio Input 2", "outputDevice": "Fake Audio Output 2",
                "audioSender": "Fake Audio Input 2 live on", "senders": 2,
                "liveTracks": ["Fake Audio Input 2", "fake_device_0"],
                "logged": ["default audio input changed: Fake Audio Input 2 Fake Audio Input 1",
                           "default audio output changed: Fake Audio Output 2 Fake Audio Output 1"]})"},
        {"a second sending start while the first runs returns; neither blocks a later one",
         "case=sending started twice before the connection",
         R"({
                "audioSender": "Fake Default Audio Input live on",
                "videoSender": "fake_device_0 live on", "senders": 2, "busy": false,
                "logged": ["startLocalStream already in progress!",
                           "peerConnection not created yet"]})"},
        // Re-created connections: the streams held or being acquired go to the new one, no
        // device is asked for again (nor left open), and only the latest connection reports.
        {"a connection re-created while the first start acquires media sends them",
         "case=connection re-created while media are acquired",
         R"({
                "created": [2], "audioSender": "Fake Default Audio Input live on",
                "videoSender": "fake_device_0 live on", "senders": 2, "busy": false,
                "liveTracks": ["Fake Default Audio Input", "fake_device_0"]})"},
        {"a connection re-created during the call sends the same microphone and camera",
         "case=connection re-created during the call",
         R"({
                "created": [1, 2], "requests": [],
                "audioSender": "Fake Default Audio Input live on",
                "videoSender": "fake_device_0 live on", "senders": 2, "busy": false,
                "liveTracks": ["Fake Default Audio Input", "fake_device_0"]})"},
        {"the offer of a replaced connection is dropped", "case=offer of a replaced connection",
         R"({
                "created": [2], "descriptions": [true],
                "logged": ["offer of a replaced peerConnection dropped"]})"},
        {"the answer of a replaced connection is dropped", "case=answer of a replaced connection",
         R"({
                "created": [1, 2], "descriptions": [],
                "logged": ["answer of a replaced peerConnection dropped"]})"},
        {"muted before sending: the microphone is added disabled", "case=muted before sending",
         R"({
                "muteMicrophone": true, "audioSender": "Fake Default Audio Input live off",
                "senders": 2})"},
        {"camera off and on: no camera stays open between, the sender's track is replaced",
         "case=camera off and on",
         R"({
                "between": {"liveCameras": 0}, "turnLocalVideo": [false, true],
                "videoSender": "fake_device_0 live on", "senders": 2,
                "liveTracks": ["Fake Default Audio Input", "fake_device_0"],
                "ownTile": {"hidden": false, "video": ["fake_device_0"]}})"},
        {"without a camera the microphone still sends", "case=no camera",
         R"({
                "requests": ["audio=any video=any", "audio=any", "video=exact:fake_device_0"],
                "audioSender": "Fake Default Audio Input live on", "videoSender": null,
                "senders": 1, "busy": false, "liveTracks": ["Fake Default Audio Input"],
                "ownTile": {"hidden": true, "video": []},
                "logged": ["video error: "]})"},
        // Neither device: silence goes out in their place, so that the other side has a
        // stream (its window's connection mark); the own tile shows the avatar.
        {"without microphone and camera the page sends silence", "case=no microphone or camera",
         R"({
                "requests": ["audio=any video=any", "audio=any", "video=any"],
                "audioSender": "MediaStreamAudioDestinationNode live on", "videoSender": null,
                "audioDevice": "", "mediaDevices": {},
                "senders": 1, "busy": false, "liveTracks": [],
                "ownTile": {"hidden": true, "video": []},
                "logged": ["sending silence: no microphone"]})"},
        {"a microphone plugged in replaces the silence", "case=microphone plugged in",
         R"({
                "audioDevice": "Fake Audio Input 2",
                "audioSender": "Fake Audio Input 2 live on", "senders": 2,
                "resetAudioDevice": [], "liveTracks": ["Fake Audio Input 2", "fake_device_0"],
                "logged": ["replace existing audio sender: "]})"}};
    return scenarios;
}

} // namespace

// The browser work is done once, in initTestCase(); the rows of devices() only compare stored
// reports. Running a single row therefore still runs every scenario.
class CallPageDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A browser that is not installed fails the test, while one that is installed but does not
        // run here skips it below. Either one in initTestCase() keeps all rows from running.
        QVERIFY2(!headlesschromium::executable().isEmpty(),
                 "chromium is not installed (scripts/install-deps.sh)");
        QByteArray log;
        if (!headlesschromium::runsHere(&log))
            QSKIP(log.constData());
        QStringList queries;
        for (const DeviceScenario &scenario : deviceScenarios())
            queries.append(scenario.query);
        // The browser opens at most 16 audio inputs at once, and each frame holds one or more:
        // the frames go in batches that stay below that.
        constexpr int kFramesPerBrowser = 10;
        // The batches run one after the other, since each call waits for its browser to end. With
        // 22 scenarios, from takes the values 0, 10 and 20, and mid() gives frames of 10, 10 and
        // 2.
        for (int from = 0; from < queries.size(); from += kFramesPerBrowser) {
            QByteArray tail;
            // Inserting a hash into a hash merges it, so the reports of earlier batches stay.
            m_reports.insert(runDeviceScenarios(queries.mid(from, kFramesPerBrowser), &tail));
            // The tails of all batches are joined, because a row without a report does not know
            // which browser ran it.
            m_browserLog += tail;
        }
    }

    void devices_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QJsonObject>("expected");
        // The expected text is parsed here, so each row carries a ready object. The query goes
        // along as the key into m_reports.
        for (const DeviceScenario &scenario : deviceScenarios())
            QTest::newRow(scenario.name) << scenario.query << json(scenario.expected);
    }

    void devices()
    {
        QFETCH(QString, query);
        QFETCH(QJsonObject, expected);

        // A query without a report gives an empty object, which the next check tells apart from a
        // report with wrong values.
        const QJsonObject report = m_reports.value(query);
        QVERIFY2(!report.isEmpty(),
                 ("no report from the page; chromium's log ends:\n" + m_browserLog).constData());
        const QJsonArray logs = report.value("logs").toArray();
        // Used for failure messages only, hence the cut at 200 characters a line; logHolds()
        // searches the uncut lines.
        QByteArray logText;
        for (const QJsonValue &line : logs)
            logText += line.toString().left(200).toUtf8() + '\n';
        // Checked before the values, since an error in the page explains the mismatches it would
        // cause. A report without an "error" key passes, as a missing value reads as an empty
        // string.
        QVERIFY2(
            report.value("error").toString().isEmpty(),
            (report.value("error").toString().toUtf8() + "\npage log:\n" + logText).constData());
        // QVERIFY2 leaves the function at the first mismatch, and QJsonObject iterates in key
        // order: with both wrong, "audioSender" is reported and "requests" is not reached.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // "logged" has no counterpart of that name to compare with: its entries are searched
            // for in the report's "logs".
            if (it.key() == "logged") {
                for (const QJsonValue &line : it.value().toArray())
                    QVERIFY2(logHolds(logs, line.toString()),
                             qPrintable("no log line with \"" + line.toString() + "\"; page log:\n"
                                        + QString::fromUtf8(logText)));
                continue;
            }
            // A key the report lacks gives an undefined value, which does not equal null. Where a
            // scenario expects "videoSender": null, the page has to report the null itself.
            const QJsonValue actual = report.value(it.key());
            // Compares whole values: an array must match in length and order, so one device
            // request too many in "requests" fails the row, and a nested object such as "ownTile"
            // must match in all its keys.
            QVERIFY2(actual == it.value(),
                     qPrintable(it.key() + ": " + compact(actual) + ", expected "
                                + compact(it.value()) + "\npage log:\n"
                                + QString::fromUtf8(logText)));
        }
    }

private:
    // Filled in initTestCase() and only read afterwards, so the rows do not depend on each other's
    // order.
    QHash<QString, QJsonObject> m_reports;
    // At most 3000 bytes from each browser, shown when a row finds no report.
    QByteArray m_browserLog;
};

VORLANE_TEST_MAIN(CallPageDevicesTest)
#include "CallPageDevicesTest.moc"
