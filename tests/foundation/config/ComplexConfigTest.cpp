// The composite: back-ends chosen by suffix, lookup order, where writes go,
// forwarded change signals and back-ends that go away.

#include "JsonOracle.h"

#include "foundation/config/ComplexConfig.h"
#include "foundation/config/IniConfig.h"
#include "foundation/config/JsonConfig.h"
#include "foundation/config/NativeConfig.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::config;
using namespace Qt::StringLiterals;

namespace {

// Lists only back-ends that are direct children of the composite, in the order they became its
// children, which createFromList() relies on. Names come from the meta-object and include the
// namespace.
QStringList backendClasses(const ComplexConfig &composite)
{
    QStringList classes;
    for (const Config *child : composite.findChildren<Config *>(Qt::FindDirectChildrenOnly))
        classes.append(QString::fromLatin1(child->metaObject()->className()));
    return classes;
}

} // namespace

// Tests run on real files in a temporary folder and on the native settings store. A back-end may
// be a child of the composite or owned by the test, and the tests cover both, because it decides
// who deletes it.
class ComplexConfigTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void createBySuffix_data();
    void createBySuffix();
    void createFromList();
    void emptyComposite();
    void lookupAndWrites();
    void forwardsChangesOncePerBackend();
    void constructorTakesChild();
    void destroyedBackendDropsOut();
    void syncReachesEveryBackend();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A QSettings made without arguments finds its store by these names, so they must be set before
// init() first clears it. They also keep the test away from other applications' settings.
void ComplexConfigTest::initTestCase()
{
    QCoreApplication::setOrganizationName(u"VorlaneTests"_s);
    QCoreApplication::setApplicationName(u"ComplexConfigTest"_s);
}

// Runs before each test and each data row. Replacing the pointer deletes the previous folder with
// its files.
void ComplexConfigTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The native store lies outside the temporary folder and outlives the process, so values from
    // an earlier row or run would still be there.
    QSettings().clear();
}

// The suffix counts only at the very end of the path, with its dot and in lower case. A suffix on
// a folder has no say: "dir.json/settings.ini" is an INI file.
void ComplexConfigTest::createBySuffix_data()
{
    QTest::addColumn<QString>("name"); // inside the test's folder; empty: no path
    QTest::addColumn<QString>("backend"); // empty: no composite

    QTest::newRow(".ini") << u"settings.ini"_s << u"dwel::config::IniConfig"_s;
    QTest::newRow(".conf") << u"settings.conf"_s << u"dwel::config::IniConfig"_s;
    QTest::newRow(".json") << u"settings.json"_s << u"dwel::config::JsonConfig"_s;
    QTest::newRow("suffix only") << u".json"_s << u"dwel::config::JsonConfig"_s;
    QTest::newRow("folder with a suffix")
        << u"dir.json/settings.ini"_s << u"dwel::config::IniConfig"_s;
    QTest::newRow("empty path") << QString() << u"dwel::config::NativeConfig"_s;
    QTest::newRow(".txt") << u"settings.txt"_s << QString();
    QTest::newRow("upper case .JSON") << u"a.JSON"_s << QString();
    QTest::newRow("upper case .Ini") << u"a.Ini"_s << QString();
    QTest::newRow("no dot") << u"json"_s << QString();
    QTest::newRow("suffix not at the end") << u"a.json.bak"_s << QString();
}

void ComplexConfigTest::createBySuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, backend);

    QObject parent;
    // An empty name must stay an empty path, since that is what selects the native store;
    // filePath() would turn it into the folder.
    const QString path = name.isEmpty() ? QString() : m_dir->filePath(name);
    ComplexConfig *composite = ComplexConfig::create(path, &parent);
    if (backend.isEmpty()) {
        QVERIFY(!composite);
        // A refused path must not leave a half-made object under the parent.
        QVERIFY(parent.children().isEmpty());
        return;
    }
    QVERIFY(composite);
    QCOMPARE(composite->parent(), &parent);
    QCOMPARE(backendClasses(*composite), QStringList {backend});

    QSignalSpy spy(composite, &Config::valueChanged);
    composite->setValue(u"group.key"_s, u"value"_s);
    QCOMPARE(composite->value(u"group.key"_s), QVariant(u"value"_s));
    // One write gives one signal, even though it passes from the back-end through the composite.
    QCOMPARE(spy.size(), 1);
}

// One back-end per supported path, in order; the first one that holds a key
// answers, and writes go to the first back-end only.
void ComplexConfigTest::createFromList()
{
    const QString json = m_dir->filePath(u"a.json"_s);
    const QString ini = m_dir->filePath(u"c.ini"_s);
    {
        // The scope ends before the composite is created, so both stores are written out by then.
        // QSettings separates groups with a slash where the configuration uses a dot: "shared/key"
        // is read as "shared.key".
        QSettings iniStore(ini, QSettings::IniFormat);
        iniStore.setValue(u"shared/key"_s, u"ini"_s);
        QSettings nativeStore;
        nativeStore.setValue(u"shared/key"_s, u"native"_s);
        nativeStore.setValue(u"native/only"_s, u"native"_s);
    }
    QObject parent;
    {
        // The path with the unsupported suffix is skipped and does not make the whole list fail:
        // four paths give three back-ends.
        ComplexConfig *composite = ComplexConfig::create(
            QStringList {json, m_dir->filePath(u"b.txt"_s), ini, QString()}, &parent);
        QVERIFY(composite);
        QCOMPARE(backendClasses(*composite),
                 (QStringList {u"dwel::config::JsonConfig"_s, u"dwel::config::IniConfig"_s,
                               u"dwel::config::NativeConfig"_s}));
        // The JSON file comes first but lacks the key, so the INI file answers, ahead of the
        // native store.
        QCOMPARE(composite->value(u"shared.key"_s), QVariant(u"ini"_s));
        QCOMPARE(composite->value(u"native.only"_s), QVariant(u"native"_s));

        composite->setValue(u"shared.key"_s, u"json"_s);
        QCOMPARE(composite->value(u"shared.key"_s), QVariant(u"json"_s));
        // Deletes the child back-ends too, so the JSON file is complete before python reads it
        // below.
        delete composite;
    }
    QVERIFY(!QFile::exists(m_dir->filePath(u"b.txt"_s)));
    const JsonOracle::Result python = JsonOracle::dump(json);
    QVERIFY2(python.ok, qPrintable(python.error));
    QCOMPARE(python.output, uR"({"shared":{"key":"json"}})"_s);
    // The lower stores keep their own values; the write has only hidden them.
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(u"shared/key"_s), QVariant(u"ini"_s));
    QCOMPARE(QSettings().value(u"shared/key"_s), QVariant(u"native"_s));
}

// An empty list is not refused as an unsupported path is. The composite drops what is written,
// announces nothing and answers with the caller's default.
void ComplexConfigTest::emptyComposite()
{
    ComplexConfig *composite = ComplexConfig::create(QStringList {}, nullptr);
    QVERIFY(composite);
    QSignalSpy spy(composite, &Config::valueChanged);
    composite->setValue(u"k"_s, 1);
    composite->sync();
    QCOMPARE(composite->value(u"k"_s, u"fallback"_s), QVariant(u"fallback"_s));
    QCOMPARE(spy.size(), 0);
    delete composite;
}

// A over B, where only B holds k: B answers, a write lands in A, and the
// composite announces the change A made.
void ComplexConfigTest::lookupAndWrites()
{
    ComplexConfig composite;
    // Being a child only settles ownership; a back-end takes part in lookups once add() is called.
    auto *a = new JsonConfig(m_dir->filePath(u"a.json"_s), &composite);
    auto *b = new JsonConfig(m_dir->filePath(u"b.json"_s), &composite);
    b->setValue(u"k"_s, u"from b"_s);
    b->setValue(u"n"_s, u"from b"_s);
    // Both back-ends hold this key. The null in the first must hide the text in the second, so a
    // lookup has to ask whether the key exists, not whether its value is null.
    a->setValue(u"n"_s, QVariant::fromValue(nullptr)); // a null is a value
    composite.add(a);
    composite.add(b);

    QCOMPARE(composite.value(u"k"_s), QVariant(u"from b"_s));
    QCOMPARE(composite.value(u"n"_s), QVariant::fromValue(nullptr));
    QCOMPARE(composite.value(u"none"_s, u"fallback"_s), QVariant(u"fallback"_s));

    // Created after the setup above, so it counts only the write that follows.
    QSignalSpy spy(&composite, &Config::valueChanged);
    composite.setValue(u"k"_s, u"new"_s);
    QCOMPARE(a->value(u"k"_s), QVariant(u"new"_s));
    QCOMPARE(b->value(u"k"_s), QVariant(u"from b"_s));
    QCOMPARE(composite.value(u"k"_s), QVariant(u"new"_s));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), (QVariantList {u"k"_s, u"new"_s}));
}

void ComplexConfigTest::forwardsChangesOncePerBackend()
{
    ComplexConfig composite;
    auto *a = new JsonConfig(m_dir->filePath(u"a.json"_s), &composite);
    auto *b = new IniConfig(m_dir->filePath(u"b.ini"_s), &composite);
    composite.add(a);
    composite.add(b);
    // A second connection to the same back-end would announce the change of "x.y" twice and make
    // the count three.
    composite.add(a); // already there

    QSignalSpy spy(&composite, &Config::valueChanged);
    a->setValue(u"x.y"_s, 1);
    // Writes straight to the second back-end, which the composite's own setValue() would not
    // reach: changes are forwarded from any place in the order.
    b->setValue(u"z"_s, 2);
    b->setValue(u"z"_s, 2); // no change
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0), (QVariantList {u"x.y"_s, 1}));
    QCOMPARE(spy.at(1), (QVariantList {u"z"_s, 2}));
}

void ComplexConfigTest::constructorTakesChild()
{
    // The back-end starts without a parent, and the QPointer turns null when it is destroyed, so
    // the last check proves that the composite deleted it.
    QPointer<Config> backend = new JsonConfig(m_dir->filePath(u"a.json"_s));
    auto *composite = new ComplexConfig(backend.data());
    QCOMPARE(backend->parent(), composite);
    QSignalSpy spy(composite, &Config::valueChanged);
    composite->setValue(u"k"_s, 1);
    // No add() was called, so the constructor must also have registered the back-end and connected
    // its signal.
    QCOMPARE(spy.size(), 1);
    delete composite;
    QVERIFY(backend.isNull());
}

// A back-end owned elsewhere may be destroyed first; the composite must not
// use it afterwards.
void ComplexConfigTest::destroyedBackendDropsOut()
{
    ComplexConfig composite;
    // Has no parent, unlike the second one, so the test itself can delete it while the composite
    // still lists it.
    auto *first = new JsonConfig(m_dir->filePath(u"first.json"_s));
    auto *second = new JsonConfig(m_dir->filePath(u"second.json"_s), &composite);
    first->setValue(u"k"_s, u"first"_s);
    second->setValue(u"k"_s, u"second"_s);
    composite.add(first);
    composite.add(second);
    QCOMPARE(composite.value(u"k"_s), QVariant(u"first"_s));

    delete first;
    QCOMPARE(composite.value(u"k"_s), QVariant(u"second"_s));
    // With the first back-end gone, the second moves up and receives the writes as well as the
    // lookups.
    composite.setValue(u"k"_s, u"written"_s);
    QCOMPARE(second->value(u"k"_s), QVariant(u"written"_s));
    // Must pass over the destroyed back-end; a pointer left in the list would be used here.
    composite.sync();
}

void ComplexConfigTest::syncReachesEveryBackend()
{
    const QString aPath = m_dir->filePath(u"a.json"_s);
    const QString bPath = m_dir->filePath(u"b.json"_s);
    ComplexConfig composite;
    auto *a = new JsonConfig(aPath, &composite);
    auto *b = new JsonConfig(bPath, &composite);
    composite.add(a);
    composite.add(b);
    // Values are set on the back-ends directly, because a write through the composite would only
    // reach the first.
    a->setValue(u"a"_s, 1);
    b->setValue(u"b"_s, 2);

    // The composite is still alive and no event loop turn has passed when the files are read, so
    // neither a destructor nor a delayed write can stand in for sync().
    composite.sync();
    const JsonOracle::Result aFile = JsonOracle::dump(aPath);
    QVERIFY2(aFile.ok, qPrintable(aFile.error));
    QCOMPARE(aFile.output, uR"({"a":1})"_s);
    const JsonOracle::Result bFile = JsonOracle::dump(bPath);
    QVERIFY2(bFile.ok, qPrintable(bFile.error));
    QCOMPARE(bFile.output, uR"({"b":2})"_s);
}

VORLANE_TEST_MAIN(ComplexConfigTest)
#include "ComplexConfigTest.moc"
