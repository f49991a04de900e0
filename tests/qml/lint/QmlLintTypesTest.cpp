// The lint-only descriptions of qml/types and the program's registration (the media player
// module's included) name the same types, each a singleton, creatable or not alike: qmllint checks
// the documents against what they really meet.
#include "program/QmlTypes.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <private/qqmlmetatype_p.h>

namespace {

// What a test compares of a type: its name with "singleton" or "uncreatable" where it is one.
using TypeSet = QMap<QString, QString>;

QString kind(bool singleton, bool creatable)
{
    // Singleton wins over creatable, so a singleton compares equal whatever the two sides say
    // about its creatability.
    return singleton ? QStringLiteral("singleton")
                     : (creatable ? QStringLiteral("creatable") : QStringLiteral("uncreatable"));
}

// The exported names of the .qmltypes files below folder, "module/Name".
TypeSet describedTypes(const QString &folder)
{
    TypeSet types;
    // Ends at the first closing brace indented by exactly four spaces; the braces of nested
    // members sit deeper and stay inside the body. The lazy match, with dots covering line breaks,
    // takes one component at a time.
    const QRegularExpression component(QStringLiteral("Component \\{(.*?)\\n    \\}"),
                                       QRegularExpression::DotMatchesEverythingOption);
    // From "dwel.vorlane/Messenger 1.0" this captures "dwel.vorlane" and "Messenger"; an export of
    // another version is not picked up.
    const QRegularExpression exported(
        QStringLiteral("\"((?:dwel\\.vorlane[.\\w]*))/(\\w+) 1\\.0\""));
    const QStringList files
        = {QStringLiteral("/dwel/vorlane/vorlane_lint_types.qmltypes"),
           QStringLiteral("/dwel/vorlane/controls/vorlane_lint_controls_types.qmltypes")};
    for (const QString &file : files) {
        QFile qmltypes(folder + file);
        // The message becomes the only key of the result, so the test fails with it listed as
        // described, not registered, rather than comparing half a description.
        if (!qmltypes.open(QIODevice::ReadOnly))
            return {{QStringLiteral("cannot read ") + qmltypes.fileName(), QString()}};
        const QString text = QString::fromUtf8(qmltypes.readAll());
        for (auto it = component.globalMatch(text); it.hasNext();) {
            const QString body = it.next().captured(1);
            const bool singleton = body.contains(QLatin1String("isSingleton: true"));
            // Only an explicit false makes a type uncreatable, so a missing isCreatable line
            // counts as creatable.
            const bool creatable = !body.contains(QLatin1String("isCreatable: false"));
            // One component can export several names, and each gets the kind of that component.
            for (auto names = exported.globalMatch(body); names.hasNext();) {
                const auto name = names.next();
                types.insert(name.captured(1) + u'/' + name.captured(2),
                             kind(singleton, creatable));
            }
        }
    }
    return types;
}

TypeSet registeredTypes()
{
    TypeSet types;
    for (const QQmlType &type : QQmlMetaType::qmlAllTypes()) {
        const QString module = type.module();
        if (module != QLatin1String("dwel.vorlane")
            && module != QLatin1String("dwel.vorlane.controls"))
            continue;
        // Enum holders are registered uncreatable; value types take lowercase names.
        types.insert(module + u'/' + type.elementName(),
                     kind(type.isSingleton(), type.isCreatable()));
    }
    return types;
}

} // namespace

class QmlLintTypesTest : public QObject
{
    Q_OBJECT

private slots:
    void sameTypesOnBothSides()
    {
        // Plain QObjects suffice as arguments, because the test compares names and kinds and calls
        // nothing on them.
        QObject app, messenger, utils, settings, queue, sleep, markdown, callPage;
        qmlRegisterTypes(
            {&app, &messenger, &utils, &settings, &queue, &sleep, &markdown, &callPage});
        QVERIFY(qmlRegisterMediaPlayer({QStringLiteral(VORLANE_MEDIA_PLAYER_DIR)}));
        const TypeSet registered = registeredTypes();
        const TypeSet described = describedTypes(QStringLiteral(VORLANE_QML_LINT_IMPORT_DIR));
        // Two empty maps would agree, so one known type proves that the registry was read.
        QVERIFY(registered.contains(QStringLiteral("dwel.vorlane/Messenger")));
        QStringList differences;
        // A name without a description yields an empty string, which equals no kind, so this one
        // comparison finds missing types and differing kinds.
        for (auto it = registered.cbegin(); it != registered.cend(); ++it)
            if (described.value(it.key()) != it.value())
                differences.append(
                    QStringLiteral("%1: registered %2, described %3")
                        .arg(it.key(), it.value(),
                             described.value(it.key(), QStringLiteral("not at all"))));
        // Kinds were compared above; this pass only adds names that exist on the described side
        // alone.
        for (auto it = described.cbegin(); it != described.cend(); ++it)
            if (!registered.contains(it.key()))
                differences.append(QStringLiteral("%1: described, not registered").arg(it.key()));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    }
};

VORLANE_GUI_TEST_MAIN(QmlLintTypesTest)

#include "QmlLintTypesTest.moc"
