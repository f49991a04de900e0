/*
 * Drives ObjectModel through its setters, edits and list-model roles, and checks the rows it shows
 * as well as the JSON file it saves to. Where a file is needed, a test writes it into a temporary
 * folder, points a new model at it and reads the rows back through modelRow and column. What
 * reached the disk is judged without the model's help, by Python's json module in fileIds or by
 * comparing raw bytes. The test functions share no state, so their order does not matter. Where a
 * QAbstractItemModelTester is attached, the test also fails when the model's signals and indexes
 * contradict each other.
 */
#include "app/settings/ObjectModel.h"
#include "support/PythonScript.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromLatin1(item));
    return list;
}

// Reads through data() and ObjectRole, the way a view would, and not through get(). A value that
// cannot become a map gives an empty one.
QVariantMap modelRow(const ObjectModel &model, int i)
{
    return model.data(model.index(i), ObjectModel::ObjectRole).toMap();
}

// A row without the member still adds an empty string, so positions in the list match row numbers.
// Numbers turn into text, which is why integer ids are compared with "9" or "10".
QStringList column(const ObjectModel &model, const QString &member)
{
    QStringList values;
    for (int i = 0; i < model.rowCount(); ++i)
        values.append(modelRow(model, i).value(member).toString());
    return values;
}

// The "id" members of the file in order, as Python's json module reads them.
QByteArray fileIds(const QString &path)
{
    // With -c the path arrives as sys.argv[1]. Ids 1, 2 and 3 print as "1,2,3" and a line break,
    // which trimmed() takes off.
    const auto result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import json,sys\n"
                        "print(','.join(str(o['id']) for o in json.load(open(sys.argv[1]))))"),
         path});
    // The marker equals no expected id list, so a file Python cannot read is not mistaken for an
    // empty one.
    return result.ok ? result.output.trimmed() : QByteArray("<unreadable>");
}

} // namespace

class ObjectModelTest : public QObject
{
    Q_OBJECT

private slots:
    void loading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("rows");
        // Three of the five elements are objects; 5 and "x" must be skipped without spoiling the
        // rest, which gives 3 rows.
        QTest::newRow("objects among other values")
            << QByteArray(R"([{"id": 1}, 5, {"id": 2}, "x", {"id": 3, "messageType": "text"}])")
            << 3;
        // The 1 expected here and in the next case counts the row left over from before.json, not
        // the content given here.
        QTest::newRow("an object is not a list") << QByteArray(R"({"id": 1})") << 1;
        QTest::newRow("not json") << QByteArray("[{") << 1;
        // An empty array is still a list, so it replaces the earlier row and leaves 0.
        QTest::newRow("empty array") << QByteArray("[]") << 0;
    }

    // A file that is no array leaves the rows that were there.
    void loading()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString before = dir.filePath(QStringLiteral("before.json"));
        const QString path = dir.filePath(QStringLiteral("list.json"));
        QVERIFY(writeFile(before, R"([{"id": "kept"}])"));
        QVERIFY(writeFile(path, content));
        ObjectModel model;
        QAbstractItemModelTester tester(&model);
        model.setJsonFilePath(before);
        QCOMPARE(model.rowCount(), 1);
        // Created after the first path was set, so it counts only the change to the second path;
        // setting that path twice must signal once.
        QSignalSpy pathSpy(&model, &ObjectModel::jsonFilePathChanged);
        model.setJsonFilePath(path);
        model.setJsonFilePath(path);
        QCOMPARE(pathSpy.count(), 1);
        QCOMPARE(model.rowCount(), rows);
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("order");
        // As numbers the ids order 9, 10, 100. As text "10" comes before "100", its own prefix
        // extended, and "9" comes last because '1' sorts before '9'.
        QTest::newRow("int") << "int" << texts({"9", "10", "100"});
        QTest::newRow("string") << "string" << texts({"10", "100", "9"});
    }

    void sorting()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.json"));
        QVERIFY(writeFile(path, R"([{"id": 10}, {"id": 9}, {"id": 100}])"));
        ObjectModel model;
        QAbstractItemModelTester tester(&model);
        model.setJsonFilePath(path);
        // With no sort field set, the rows keep the order of the file.
        QCOMPARE(column(model, QStringLiteral("id")), texts({"10", "9", "100"}));
        model.setSortFieldType(type);
        model.setSortField(QStringLiteral("id"));
        QCOMPARE(column(model, QStringLiteral("id")), order);
    }

    void sortTypeIsExact()
    {
        ObjectModel model;
        QSignalSpy spy(&model, &ObjectModel::sortFieldTypeChanged);
        // "Int" is refused because of its capital letter, and "string" is what a new model already
        // has, so neither may signal.
        model.setSortFieldType(QStringLiteral("Int"));
        model.setSortFieldType(QStringLiteral("string"));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(model.getSortFieldType(), QStringLiteral("string"));
        model.setSortFieldType(QStringLiteral("int"));
        QCOMPARE(spy.count(), 1);
    }

    // Changes made through the model are in the file at once, sorted.
    void changesAreSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.json"));
        QVERIFY(writeFile(path, R"([{"id": 2, "name": "b"}])"));
        ObjectModel model;
        QAbstractItemModelTester tester(&model);
        model.setJsonFilePath(path);
        model.setSortFieldType(QStringLiteral("int"));
        model.setSortField(QStringLiteral("id"));
        // Appending alone would leave 2, 3, 1 in the file; the expected 1, 2, 3 shows that it is
        // written in sorted order.
        model.addObject({{QStringLiteral("id"), 3}});
        model.addObject({{QStringLiteral("id"), 1}});
        QCOMPARE(fileIds(path), QByteArray("1,2,3"));

        // The new object replaces the stored one and is not merged into it: "name" was there
        // before and is gone from the result.
        model.updateObject(
            {{QStringLiteral("id"), 2}, {QStringLiteral("kind"), QStringLiteral("x")}});
        QCOMPARE(model.get(QStringLiteral("id"), 2),
                 (QVariantMap {{QStringLiteral("id"), 2},
                               {QStringLiteral("kind"), QStringLiteral("x")}}));

        // The argument is an id, not a row number. Row 1 holds id 2 at this point, so removal by
        // row would leave 1,3.
        model.removeObject(1);
        QCOMPARE(fileIds(path), QByteArray("2,3"));
        QCOMPARE(model.get(QStringLiteral("id"), 1), QVariantMap());
    }

    void unknownIdChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.json"));
        const QByteArray content = R"([{"id": 1}])";
        QVERIFY(writeFile(path, content));
        ObjectModel model;
        model.setJsonFilePath(path);
        QSignalSpy changed(&model, &ObjectModel::dataChanged);
        // One object has an id that no row has and the next has no id at all; both must be
        // ignored, not added.
        model.updateObject({{QStringLiteral("id"), 7}});
        model.updateObject({{QStringLiteral("name"), QStringLiteral("no id")}});
        model.removeObject(7);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.rowCount(), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing bytes also catches a needless rewrite that keeps the data but changes the
        // spacing.
        QCOMPARE(file.readAll(), content);
    }

    void roles()
    {
        ObjectModel model;
        model.addObject(
            {{QStringLiteral("id"), 1}, {QStringLiteral("messageType"), QStringLiteral("text")}});
        model.addObject({{QStringLiteral("id"), 2}});
        QCOMPARE(model.roleNames().value(ObjectModel::ObjectRole), QByteArray("object"));
        QCOMPARE(model.roleNames().value(ObjectModel::MessageTypeRole), QByteArray("messageType"));
        QCOMPARE(model.data(model.index(0), ObjectModel::MessageTypeRole).toString(),
                 QStringLiteral("text"));
        // A missing member gives an invalid variant, not an empty string, so a reader can tell the
        // two apart.
        QVERIFY(!model.data(model.index(1), ObjectModel::MessageTypeRole).isValid());
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        // The model is a flat list, so a row used as parent has no children.
        QCOMPARE(model.rowCount(model.index(0)), 0);
    }
};

VORLANE_TEST_MAIN(ObjectModelTest)
#include "ObjectModelTest.moc"
