// Dotted keys on every back-end: reads, writes, change signals, what reaches
// the file (checked by python's json) and what a new object reads back.

#include "JsonOracle.h"

#include "foundation/config/ComplexConfig.h"
#include "foundation/config/IniConfig.h"
#include "foundation/config/JsonConfig.h"
#include "foundation/config/NativeConfig.h"
#include "support/TestMain.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dwel::config;
using namespace Qt::StringLiterals;

namespace {

enum Backend { Json = 1, Ini = 2, Native = 4, Composite = 8 };
constexpr int AllBackends = Json | Ini | Native | Composite;
constexpr int JsonBackends = Json | Composite; // the composite's first back-end is JSON
constexpr int SettingsBackends = Ini | Native;

using KeyValues = QList<std::pair<QString, QVariant>>;

QVariant fallback()
{
    return u"<default>"_s;
}

// One back-end over the files of its own temporary folder. Each open() is a
// new object over the same storage, so it reads what the previous one left.
class BackendFixture
{
public:
    explicit BackendFixture(Backend backend) : m_backend(backend)
    {
        if (backend == Native) {
            QSettings store;
            store.clear();
        }
    }

    std::unique_ptr<Config> open() const
    {
        switch (m_backend) {
        case Json:
            return std::make_unique<JsonConfig>(jsonPath());
        case Ini:
            return std::make_unique<IniConfig>(m_dir.filePath(u"config.ini"_s));
        case Native:
            return std::make_unique<NativeConfig>();
        case Composite:
            break;
        }
        auto composite = std::make_unique<ComplexConfig>();
        composite->add(new JsonConfig(jsonPath(), composite.get()));
        composite->add(new IniConfig(m_dir.filePath(u"config.ini"_s), composite.get()));
        return composite;
    }

    QString jsonPath() const { return m_dir.filePath(u"config.json"_s); }

private:
    QTemporaryDir m_dir;
    const Backend m_backend;
};

KeyValues readAll(const Config &config, const KeyValues &expected)
{
    KeyValues actual;
    for (const auto &[key, value] : expected)
        actual.append({key, config.value(key, fallback())});
    return actual;
}

KeyValues emitted(const QSignalSpy &spy)
{
    KeyValues actual;
    for (const QList<QVariant> &arguments : spy)
        actual.append({arguments.at(0).toString(), arguments.at(1)});
    return actual;
}

} // namespace

class ConfigKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void settingsGroups_data();
    void settingsGroups();
    void readsFileWrittenByPython_data();
    void readsFileWrittenByPython();
    void keepsPythonContentOnWrite();
    void writesIndentedObject();
};

void ConfigKeysTest::initTestCase()
{
    QCoreApplication::setOrganizationName(u"VorlaneTests"_s);
    QCoreApplication::setApplicationName(u"ConfigKeysTest"_s);
}

void ConfigKeysTest::keys_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<KeyValues>("seed"); // set before watching
    QTest::addColumn<KeyValues>("writes"); // set while watching valueChanged
    QTest::addColumn<KeyValues>("reads"); // key and expected value, fallback() when missing
    QTest::addColumn<KeyValues>("changes"); // expected valueChanged
    QTest::addColumn<QString>("file"); // python's view of the JSON file, keys sorted

    struct Row
    {
        const char *name;
        int backends;
        KeyValues seed, writes, reads, changes;
        QString file;
    };
    const QVariant none;
    const QVariant null = QVariant::fromValue(nullptr);
    const QVariantList list {10, 20};
    const QList<Row> rows {
        {"nested",
         AllBackends,
         {},
         {{u"user.name"_s, u"Ann"_s}},
         {{u"user.name"_s, u"Ann"_s}, {u"user.other"_s, fallback()}, {u"name"_s, fallback()}},
         {{u"user.name"_s, u"Ann"_s}},
         uR"({"user":{"name":"Ann"}})"_s},
        {"top level",
         AllBackends,
         {},
         {{u"plain"_s, u"value"_s}},
         {{u"plain"_s, u"value"_s}},
         {{u"plain"_s, u"value"_s}},
         uR"({"plain":"value"})"_s},
        {"missing",
         AllBackends,
         {{u"user.name"_s, u"Ann"_s}},
         {},
         {{u"missing"_s, fallback()},
          {u"user.missing"_s, fallback()},
          {u"missing.name"_s, fallback()}},
         {},
         uR"({"user":{"name":"Ann"}})"_s},
        {"overwritten, then the same again",
         AllBackends,
         {},
         {{u"k.v"_s, u"one"_s}, {u"k.v"_s, u"two"_s}, {u"k.v"_s, u"two"_s}},
         {{u"k.v"_s, u"two"_s}},
         {{u"k.v"_s, u"one"_s}, {u"k.v"_s, u"two"_s}},
         uR"({"k":{"v":"two"}})"_s},
        // The native store writes even then, and reads back what it wrote.
        {"invalid value on a missing key",
         Json | Ini | Composite,
         {},
         {{u"k"_s, none}},
         {{u"k"_s, fallback()}},
         {},
         u"{}"_s},
        {"removed to null",
         JsonBackends,
         {{u"k"_s, u"v"_s}},
         {{u"k"_s, none}, {u"k.x"_s, u"y"_s}, {u"k.x"_s, none}},
         {{u"k"_s, QVariantMap {{u"x"_s, null}}}, {u"k.x"_s, null}},
         {{u"k"_s, none}, {u"k.x"_s, u"y"_s}, {u"k.x"_s, none}},
         uR"({"k":{"x":null}})"_s},
        {"removed",
         SettingsBackends,
         {{u"k"_s, u"v"_s}},
         {{u"k"_s, none}},
         {{u"k"_s, none}},
         {{u"k"_s, none}},
         {}},
        {"array index reads",
         JsonBackends,
         {{u"list"_s, list}, {u"user.name"_s, u"Ann"_s}},
         {},
         {{u"list.0"_s, 10},
          {u"list.1"_s, 20},
          {u"list.2"_s, fallback()},
          {u"list.x"_s, fallback()},
          {u"list.-1"_s, fallback()},
          {u"list.1.x"_s, fallback()},
          {u"user.name.first"_s, fallback()},
          {u"user"_s, QVariantMap {{u"name"_s, u"Ann"_s}}},
          {u"list"_s, list},
          {u""_s,
           QVariantMap {{u"list"_s, list}, {u"user"_s, QVariantMap {{u"name"_s, u"Ann"_s}}}}}},
         {},
         uR"({"list":[10,20],"user":{"name":"Ann"}})"_s},
        {"list.0 written over an array",
         JsonBackends,
         {{u"list"_s, list}},
         {{u"list.0"_s, 5}},
         {{u"list.0"_s, 5}, {u"list.1"_s, fallback()}, {u"list"_s, QVariantMap {{u"0"_s, 5}}}},
         {{u"list.0"_s, 5}},
         uR"({"list":{"0":5}})"_s},
        {"written through a text",
         JsonBackends,
         {{u"user"_s, u"Ann"_s}},
         {{u"user.name"_s, u"Bob"_s}},
         {{u"user.name"_s, u"Bob"_s}},
         {{u"user.name"_s, u"Bob"_s}},
         uR"({"user":{"name":"Bob"}})"_s},
        {"empty segments",
         JsonBackends,
         {},
         {{u"a..b"_s, 1}, {u".a.b."_s, 1}},
         {{u"a..b"_s, 1}, {u"a.b"_s, 1}, {u"a"_s, QVariantMap {{u"b"_s, 1}}}},
         {{u"a..b"_s, 1}},
         uR"({"a":{"b":1}})"_s},
        {"empty segments",
         SettingsBackends,
         {},
         {{u"a..b"_s, 1}},
         {{u"a..b"_s, 1}, {u"a.b"_s, fallback()}},
         {{u"a..b"_s, 1}},
         {}},
        {"value types",
         JsonBackends,
         {},
         {{u"b"_s, true},
          {u"i"_s, 42},
          {u"big"_s, Q_INT64_C(12345678901)},
          {u"d"_s, 1.5},
          {u"s"_s, u"Grüße ✓ \"q\""_s},
          {u"l"_s, QVariantList {1, u"x"_s}},
          {u"m"_s, QVariantMap {{u"a"_s, 1}}}},
         {{u"b"_s, true},
          {u"i"_s, 42},
          {u"big"_s, Q_INT64_C(12345678901)},
          {u"d"_s, 1.5},
          {u"s"_s, u"Grüße ✓ \"q\""_s},
          {u"l.1"_s, u"x"_s},
          {u"m.a"_s, 1}},
         {{u"b"_s, true},
          {u"i"_s, 42},
          {u"big"_s, Q_INT64_C(12345678901)},
          {u"d"_s, 1.5},
          {u"s"_s, u"Grüße ✓ \"q\""_s},
          {u"l"_s, QVariantList {1, u"x"_s}},
          {u"m"_s, QVariantMap {{u"a"_s, 1}}}},
         uR"({"b":true,"big":12345678901,"d":1.5,"i":42,"l":[1,"x"],"m":{"a":1},"s":"Grüße ✓ \"q\""})"_s},
    };

    const QList<std::pair<Backend, const char *>> backends {
        {Json, "json"}, {Ini, "ini"}, {Native, "native"}, {Composite, "composite"}};
    for (const auto &[backend, backendName] : backends) {
        for (const Row &row : rows) {
            if (!(row.backends & backend))
                continue;
            const bool json = JsonBackends & backend;
            QTest::addRow("%s: %s", backendName, row.name)
                << int(backend) << row.seed << row.writes
                << row.reads
                // The native store announces every write, changed or not.
                << (backend == Native ? row.writes : row.changes) << (json ? row.file : QString());
        }
    }
}

void ConfigKeysTest::keys()
{
    QFETCH(int, backend);
    QFETCH(KeyValues, seed);
    QFETCH(KeyValues, writes);
    QFETCH(KeyValues, reads);
    QFETCH(KeyValues, changes);
    QFETCH(QString, file);

    const BackendFixture fixture(static_cast<Backend>(backend));
    {
        const std::unique_ptr<Config> config = fixture.open();
        for (const auto &[key, value] : seed)
            config->setValue(key, value);
        QSignalSpy spy(config.get(), &Config::valueChanged);
        for (const auto &[key, value] : writes)
            config->setValue(key, value);
        QCOMPARE(emitted(spy), changes);
        QCOMPARE(readAll(*config, reads), reads);

        config->sync();
        if (!file.isEmpty()) {
            const JsonOracle::Result python = JsonOracle::dump(fixture.jsonPath());
            QVERIFY2(python.ok, qPrintable(python.error));
            QCOMPARE(python.output, file);
        }
    }
    const std::unique_ptr<Config> reopened = fixture.open();
    QCOMPARE(readAll(*reopened, reads), reads);
}

// The last dot of a key separates the QSettings group from the key.
void ConfigKeysTest::settingsGroups_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("settingsKey");

    const QList<std::pair<Backend, const char *>> backends {{Ini, "ini"}, {Native, "native"}};
    for (const auto &[backend, backendName] : backends) {
        QTest::addRow("%s: no dot", backendName) << int(backend) << u"key"_s << u"key"_s;
        QTest::addRow("%s: one dot", backendName)
            << int(backend) << u"group.key"_s << u"group/key"_s;
        QTest::addRow("%s: two dots", backendName) << int(backend) << u"a.b.c"_s << u"a.b/c"_s;
    }
}

void ConfigKeysTest::settingsGroups()
{
    QFETCH(int, backend);
    QFETCH(QString, key);
    QFETCH(QString, settingsKey);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"groups.ini"_s);
    {
        QSettings store;
        store.clear();
    }
    {
        const std::unique_ptr<Config> config = backend == Ini
            ? std::unique_ptr<Config>(std::make_unique<IniConfig>(path))
            : std::unique_ptr<Config>(std::make_unique<NativeConfig>());
        config->setValue(key, u"value"_s);
    }
    const std::unique_ptr<QSettings> store = backend == Ini
        ? std::make_unique<QSettings>(path, QSettings::IniFormat)
        : std::make_unique<QSettings>();
    QCOMPARE(store->allKeys(), QStringList {settingsKey});
    QCOMPARE(store->value(settingsKey), QVariant(u"value"_s));
}

void ConfigKeysTest::readsFileWrittenByPython_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("escaped non-ASCII") << u"user.name"_s << QVariant(u"Zoë ✓"_s);
    QTest::newRow("array element") << u"user.langs.1"_s << QVariant(u"ru"_s);
    QTest::newRow("escapes") << u"esc"_s << QVariant(u"a\"b\\c\n/"_s);
    QTest::newRow("64-bit integer") << u"n"_s << QVariant(Q_INT64_C(12345678901));
    QTest::newRow("negative fraction") << u"f"_s << QVariant(-0.25);
    QTest::newRow("bool") << u"t"_s << QVariant(true);
    QTest::newRow("null") << u"z"_s << QVariant::fromValue(nullptr);
    QTest::newRow("empty object") << u"e"_s << QVariant(QVariantMap());
    QTest::newRow("empty array") << u"a"_s << QVariant(QVariantList());
    QTest::newRow("missing") << u"user.age"_s << fallback();
}

static const char pythonContent[]
    = R"({"user": {"name": "Zo\u00eb \u2713", "langs": ["en", "ru"]}, "esc": "a\"b\\c\n\/",)"
      R"( "n": 12345678901, "f": -0.25, "t": true, "z": null, "e": {}, "a": []})";

void ConfigKeysTest::readsFileWrittenByPython()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"python.json"_s);
    const JsonOracle::Result python = JsonOracle::write(path, pythonContent);
    QVERIFY2(python.ok, qPrintable(python.error));

    const JsonConfig config(path);
    QCOMPARE(config.value(key, fallback()), expected);
}

// Writing rewrites the whole file: everything python wrote must survive it.
void ConfigKeysTest::keepsPythonContentOnWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"python.json"_s);
    const JsonOracle::Result python = JsonOracle::write(path, pythonContent);
    QVERIFY2(python.ok, qPrintable(python.error));
    {
        JsonConfig config(path);
        config.setValue(u"user.age"_s, 30);
    }
    const JsonOracle::Result dump = JsonOracle::dump(path);
    QVERIFY2(dump.ok, qPrintable(dump.error));
    QCOMPARE(dump.output,
             uR"({"a":[],"e":{},"esc":"a\"b\\c\n/","f":-0.25,"n":12345678901,"t":true,)"
             uR"("user":{"age":30,"langs":["en","ru"],"name":"Zoë ✓"},"z":null})"_s);
}

void ConfigKeysTest::writesIndentedObject()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"indented.json"_s);
    {
        JsonConfig config(path);
        config.setValue(u"user.name"_s, u"Ann"_s);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("{\n    \"user\": {\n        \"name\": \"Ann\"\n    }\n}\n"));
}

VORLANE_TEST_MAIN(ConfigKeysTest)
#include "ConfigKeysTest.moc"
