#include "support/QuickTestGate.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdio>
#include <vector>

namespace {

bool namesOutput(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-o") == 0)
            return true;
    return false;
}

// Qt's animation timer, told to stop a driver that has stopped already, says so and returns: Qt
// 6.4 prints this now and then on a loaded machine, whatever the documents do. As Qt prints it,
// right after the test function's name (a document's line would say "qml: " first).
const QLatin1String kQtNoOpWarning(") QUnifiedTimer::stopAnimationDriver: driver is not running");

// The lines of the plain-text log that report a warning or worse.
QStringList warningLines(const QString &logPath)
{
    QFile log(logPath);
    QStringList lines;
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("the test log %1 cannot be read").arg(logPath)};
    while (!log.atEnd()) {
        const QString line = QString::fromUtf8(log.readLine()).trimmed();
        if (line.startsWith(QLatin1String("QWARN")) || line.startsWith(QLatin1String("QCRITICAL"))
            || line.startsWith(QLatin1String("QFATAL"))
            || line.startsWith(QLatin1String("QSYSTEM"))) {
            if (!line.endsWith(kQtNoOpWarning))
                lines.append(line);
        }
    }
    return lines;
}

} // namespace

int quicktestgate::run(int argc, char **argv, const char *name, const char *qmlDirectory,
                       QObject *setup)
{
    if (namesOutput(argc, argv))
        return quick_test_main_with_setup(argc, argv, name, qmlDirectory, setup);
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath(QStringLiteral("quicktest.log"));
    const QByteArray logOption = QFile::encodeName(logPath) + ",txt";
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(const_cast<char *>("-o"));
    arguments.push_back(const_cast<char *>(logOption.constData()));
    arguments.push_back(const_cast<char *>("-o"));
    arguments.push_back(const_cast<char *>("-,txt"));
    arguments.push_back(nullptr);
    const int code = quick_test_main_with_setup(int(arguments.size() - 1), arguments.data(), name,
                                                qmlDirectory, setup);
    const QStringList warnings = warningLines(logPath);
    if (warnings.isEmpty())
        return code;
    std::fprintf(stdout, "FAIL!  : %s the log holds %lld warning lines:\n", name,
                 static_cast<long long>(warnings.size()));
    for (const QString &line : warnings)
        std::fprintf(stdout, "  %s\n", qPrintable(line));
    return code == 0 ? 1 : code;
}
