/*
 * Builds condition trees by hand and through the ConditionUtil makers, compares the SQL text they
 * render with exact strings, and then runs such text on a small SQLite table to see which rows it
 * picks. Rendering has two forms: given a map, toString writes placeholders and puts the values in
 * that map; without one it writes the values into the text as literals. The map is read as well as
 * filled, so conditions rendered into the same map get distinct names, and the order of rendering
 * decides the numbers. The slots share no state: conditions, maps and the database are built anew
 * inside them.
 */
#include "persistor/Condition.h"
#include "persistor/ConditionUtil.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/SqlQuery.h"
#include "support/TestMain.h"

#include <QTest>

using namespace dwel::persistor;
using CU = ConditionUtil;

Q_DECLARE_METATYPE(QVariantMap)

// Condition trees: validity, rendering with and without bindings, parameter naming, unions, and
// the makers, with SQLite running the rendered text to show what it selects.
class ConditionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first to fill a table, then runs its partner once per
    // row, where QFETCH reads the columns by name.
    void validity_data();
    void validity();
    void rendering_data();
    void rendering();
    void numberingHonoursTheMap();
    void unionPutsEachFurtherConditionLeft();
    void listAndRangeTexts();
    void matchStrings_data();
    void matchStrings();
    void selects_data();
    void selects();
};

void ConditionsTest::validity_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<bool>("valid");

    const Condition leaf(QVariant(1), Condition::Bind);
    const Condition invalid;
    QTest::newRow("empty") << Condition() << false;
    QTest::newRow("leaf") << leaf << true;
    // An empty string is still a value, so the leaf stays valid; a default-built condition has
    // none.
    QTest::newRow("leaf holding an empty string")
        << Condition(QVariant(QStringLiteral("")), Condition::Literal) << true;
    QTest::newRow("node without operator") << Condition(leaf, QString(), leaf) << false;
    QTest::newRow("node without a valid right chain")
        << Condition(leaf, QStringLiteral("="), Condition()) << false;
    // The two operands are not treated alike: an invalid right one makes the node invalid, as in
    // the row above, while an invalid left one does not.
    QTest::newRow("node with an invalid left operand")
        << Condition(Condition(), QStringLiteral("="), leaf) << true;
    QTest::newRow("union of nothing") << CU::unionAll({}, CU::And) << false;
    // Null pointers and invalid conditions are skipped, and with nothing left the union is itself
    // invalid, just like the union of an empty list.
    QTest::newRow("union of null and invalid")
        << CU::unionAll({nullptr, &invalid}, CU::Or) << false;
}

void ConditionsTest::validity()
{
    QFETCH(Condition, condition);
    QFETCH(bool, valid);
    QCOMPARE(condition.isValid(), valid);
    // An invalid condition renders to an empty string. Code that pastes the text after WHERE has
    // to check isValid() first, or the statement ends in a bare WHERE.
    if (!valid)
        QCOMPARE(condition.toString(), QString());
}

void ConditionsTest::rendering_data()
{
    // The same condition is rendered twice: "bound" and "bindings" belong to the form with a map,
    // "literal" to the form without one.
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QVariantMap>("bindings");
    QTest::addColumn<QString>("literal");

    QTest::newRow("comparison") << CU::make(QStringLiteral("id"), 5, CU::Equal)
                                << "( id = :id_binding0 )"
                                << QVariantMap {{QStringLiteral(":id_binding0"), 5}}
                                << "( id = 5 )";
    // The dot becomes an underscore in the column and in the placeholder alike, so chat.id reads
    // chat_id in both.
    QTest::newRow("dotted column")
        << CU::make(QStringLiteral("chat.id"), 5, CU::Equal) << "( chat_id = :chat_id_binding0 )"
        << QVariantMap {{QStringLiteral(":chat_id_binding0"), 5}} << "( chat_id = 5 )";
    // The quote is doubled in the literal text alone. The bound value keeps the single quote,
    // since SQLite does not parse bound values as SQL.
    QTest::newRow("quote in a value")
        << CU::make(QStringLiteral("title"), QStringLiteral("it's"), CU::Equal)
        << "( title = :title_binding0 )"
        << QVariantMap {{QStringLiteral(":title_binding0"), QStringLiteral("it's")}}
        << "( title = 'it''s' )";
    // Characters that do not belong in a name are replaced one for one: the semicolon and the
    // space after it give the two underscores in a__DROP.
    QTest::newRow("column with punctuation")
        << CU::make(QStringLiteral("a; DROP TABLE t"), 1, CU::Less)
        << "( a__DROP_TABLE_t < :a__DROP_TABLE_t_binding0 )"
        << QVariantMap {{QStringLiteral(":a__DROP_TABLE_t_binding0"), 1}}
        << "( a__DROP_TABLE_t < 1 )";
    // List elements get placeholders of their own, numbered in list order, rather than one for the
    // whole list.
    QTest::newRow("IN list") << CU::makeIn(
        QStringLiteral("id"), QList<QString> {QStringLiteral("a"), QStringLiteral("b'")})
                             << "( id IN (:id_binding0,:id_binding1) )"
                             << QVariantMap {{QStringLiteral(":id_binding0"), QStringLiteral("a")},
                                             {QStringLiteral(":id_binding1"), QStringLiteral("b'")}}
                             << "( id IN ('a','b''') )";
    QTest::newRow("empty IN list") << CU::makeIn(QStringLiteral("f"), QList<QVariant>())
                                   << "( f IN () )" << QVariantMap() << "( f IN () )";
    QTest::newRow("BETWEEN") << CU::makeBetweenArray(QStringLiteral("time"), {1, 5})
                             << "( time BETWEEN :time_binding0 AND :time_binding1 )"
                             << QVariantMap {{QStringLiteral(":time_binding0"), qlonglong(1)},
                                             {QStringLiteral(":time_binding1"), qlonglong(5)}}
                             << "( time BETWEEN 1 AND 5 )";
    // NULL is written as a keyword in both forms, so the map stays empty.
    QTest::newRow("IS NOT NULL") << CU::makeIsNull(QStringLiteral("time"), CU::IsNot)
                                 << "( time IS NOT NULL )" << QVariantMap()
                                 << "( time IS NOT NULL )";
    // Raw text goes out as it stands, with no parentheses, quoting or binding, so it must already
    // be correct SQL.
    QTest::newRow("raw leaf") << Condition(QVariant(QStringLiteral("a > 5")), Condition::Raw)
                              << "a > 5" << QVariantMap() << "a > 5";
    // The text's own % is escaped before the wildcard is added: 50% becomes 50\% and then 50\%%.
    // The ESCAPE clause is part of the SQL in both forms, because SQLite's LIKE has no escape
    // character by default.
    QTest::newRow("LIKE with an escape character")
        << CU::makeLike(QStringLiteral("name"), QStringLiteral("50%"), CU::Like, CU::StartsWith)
        << "( name LIKE :name_binding0 ESCAPE '\\' )"
        << QVariantMap {{QStringLiteral(":name_binding0"), QStringLiteral("50\\%%")}}
        << "( name LIKE '50\\%%' ESCAPE '\\' )";
    // Both markers share one placeholder and one map entry, unlike an IN list, where the values
    // differ.
    QTest::newRow("inline binding replaces every marker")
        << Condition(QStringLiteral("id"),
                     QStringLiteral("IN (SELECT a FROM t WHERE b = {BIND} OR c = {BIND})"),
                     QStringLiteral("q"), Condition::BindInline)
        << "( id IN (SELECT a FROM t WHERE b = :id_binding0 OR c = :id_binding0) )"
        << QVariantMap {{QStringLiteral(":id_binding0"), QStringLiteral("q")}}
        << "( id IN (SELECT a FROM t WHERE b = 'q' OR c = 'q') )";
    // Values beside raw SQL are bound too, under a name made from that SQL.
    QTest::newRow("raw left operand")
        << CU::make(Condition(QVariant(QStringLiteral("time")), Condition::Raw), 9, CU::Greater)
        << "( time > :time_binding0 )" << QVariantMap {{QStringLiteral(":time_binding0"), 9}}
        << "( time > 9 )";
    // A sub-expression offers no column name, so the outer value is bound under "value". The inner
    // comparison still names its placeholder after its column.
    QTest::newRow("sub-expression left operand")
        << CU::make(CU::make(QStringLiteral("a"), 1, CU::Equal), 0, CU::Equal)
        << "( ( a = :a_binding0 ) = :value_binding0 )"
        << QVariantMap {{QStringLiteral(":a_binding0"), 1}, {QStringLiteral(":value_binding0"), 0}}
        << "( ( a = 1 ) = 0 )";
}

void ConditionsTest::rendering()
{
    QFETCH(Condition, condition);
    QFETCH(QString, bound);
    QFETCH(QVariantMap, bindings);
    QFETCH(QString, literal);

    // The map has to start empty here: names already in it would shift the numbers away from the
    // expected ones.
    QMap<QString, QVariant> actual;
    QCOMPARE(condition.toString(&actual), bound);
    QCOMPARE(actual, bindings);
    QCOMPARE(condition.toString(), literal);
}

void ConditionsTest::numberingHonoursTheMap()
{
    // The name with number 0 is taken before anything is rendered, so the first condition moves on
    // to 1 and the second to 2, and the earlier entry keeps its value.
    QMap<QString, QVariant> bindings {{QStringLiteral(":id_binding0"), QStringLiteral("kept")}};
    const Condition first = CU::make(QStringLiteral("id"), 1, CU::Equal);
    const Condition second = CU::make(QStringLiteral("id"), 2, CU::Equal);
    QCOMPARE(first.toString(&bindings), QStringLiteral("( id = :id_binding1 )"));
    QCOMPARE(second.toString(&bindings), QStringLiteral("( id = :id_binding2 )"));
    QCOMPARE(bindings.value(QStringLiteral(":id_binding0")), QVariant(QStringLiteral("kept")));
    QCOMPARE(bindings.value(QStringLiteral(":id_binding1")), QVariant(1));
    QCOMPARE(bindings.value(QStringLiteral(":id_binding2")), QVariant(2));

    // A taken number in the middle is stepped over, not overwritten: 10 goes to 0, 11 skips the
    // occupied 1 and goes to 2, and 12 goes to 3.
    bindings.insert(QStringLiteral(":v_binding1"), 0);
    CU::makeIn(QStringLiteral("v"), QList<QVariant> {10, 11, 12}).toString(&bindings);
    QCOMPARE(bindings.value(QStringLiteral(":v_binding0")), QVariant(10));
    QCOMPARE(bindings.value(QStringLiteral(":v_binding1")), QVariant(0));
    QCOMPARE(bindings.value(QStringLiteral(":v_binding2")), QVariant(11));
    QCOMPARE(bindings.value(QStringLiteral(":v_binding3")), QVariant(12));
}

void ConditionsTest::unionPutsEachFurtherConditionLeft()
{
    const Condition a = CU::make(QStringLiteral("a"), 1, CU::Equal);
    const Condition b = CU::make(QStringLiteral("b"), 2, CU::Equal);
    const Condition c = CU::make(QStringLiteral("c"), 3, CU::Equal);
    QMap<QString, QVariant> bindings;
    // The tree grows from a: b is put to its left, then c to the left of that pair, which gives c
    // AND (b AND a).
    QCOMPARE(CU::unionAll({&a, &b, &c}, CU::And).toString(&bindings),
             QStringLiteral("( ( c = :c_binding0 ) AND ( ( b = :b_binding0 ) AND ( a = "
                            ":a_binding0 ) ) )"));
    // A union of one is that condition's own text, with no operator or further parentheses.
    QCOMPARE(CU::unionAll({&a}, CU::Or).toString(), a.toString());

    const Condition one = CU::make(QStringLiteral("id"), 1, CU::Equal);
    const Condition two = CU::make(QStringLiteral("id"), 2, CU::Equal);
    const Condition invalid;
    bindings.clear();
    // Skipped entries leave no gap in the numbers. The later condition stands on the left and is
    // rendered first, so :id_binding0 holds 2 and :id_binding1 holds 1.
    QCOMPARE(CU::unionAll({&one, &invalid, nullptr, &two}, CU::Or).toString(&bindings),
             QStringLiteral("( ( id = :id_binding0 ) OR ( id = :id_binding1 ) )"));
    QCOMPARE(bindings.value(QStringLiteral(":id_binding0")), QVariant(2));
    QCOMPARE(bindings.value(QStringLiteral(":id_binding1")), QVariant(1));
    // A value outside the enum falls back to AND.
    QCOMPARE(CU::makeUnionString(CU::UnionType(7)), QStringLiteral("AND"));
}

void ConditionsTest::listAndRangeTexts()
{
    QCOMPARE(CU::makeListString(QList<QString> {QStringLiteral("a"), QStringLiteral("b'c")}),
             QStringLiteral("('a','b''c')"));
    // Quoting follows the type of the element: the number stays bare and the string is quoted.
    QCOMPARE(CU::makeListString(QList<QVariant> {1, QStringLiteral("x")}),
             QStringLiteral("(1,'x')"));
    QCOMPARE(CU::makeListString(QList<QString>()), QStringLiteral("()"));
    QCOMPARE(CU::makeListArrayString({3, 4}), QStringLiteral("(3,4)"));
    // The upper bound z' ends in three quotes: two for the doubled one in the value and one that
    // closes the literal.
    QCOMPARE(CU::makeBetweenString(QList<QString> {QStringLiteral("a"), QStringLiteral("z'")}),
             QStringLiteral("'a' AND 'z'''"));
    QCOMPARE(CU::makeBetweenArrayString({1, 5}), QStringLiteral("1 AND 5"));
    QCOMPARE(CU::makeOperatorString(CU::NotBetween), QStringLiteral("NOT BETWEEN"));
    QCOMPARE(CU::makeOperatorString(CU::IsNot), QStringLiteral("IS NOT"));
}

void ConditionsTest::matchStrings_data()
{
    QTest::addColumn<QString>("text");
    // The match type travels as a plain int and is cast back to the enum in the test.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("contains") << "50%_x" << int(CU::Contains) << "%50\\%\\_x%";
    QTest::newRow("starts with") << "ab" << int(CU::StartsWith) << "ab%";
    QTest::newRow("ends with") << "ab" << int(CU::EndsWith) << "%ab";
    // An exact match adds no wildcards but still escapes the underscore, which LIKE would
    // otherwise match with any one character.
    QTest::newRow("exact") << "a_b" << int(CU::Exact) << "a\\_b";
    // With "\" as the escape character a backslash of the text must be escaped as well.
    QTest::newRow("backslash") << "C:\\dir" << int(CU::Exact) << "C:\\\\dir";
}

void ConditionsTest::matchStrings()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, pattern);
    QCOMPARE(CU::makeMatchString(text, CU::MatchType(type)), pattern);
}

// The expected ids refer to the six rows that selects() inserts, and are listed in ascending order
// because its query sorts by id.
void ConditionsTest::selects_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QList<qlonglong>>("ids");

    QTest::newRow("equal") << CU::make(QStringLiteral("name"), QStringLiteral("50%"), CU::Equal)
                           << QList<qlonglong> {2};
    QTest::newRow("LIKE takes % literally")
        << CU::makeLike(QStringLiteral("name"), QStringLiteral("50%"), CU::Like, CU::StartsWith)
        << QList<qlonglong> {2, 3};
    // Row 5, "abc", is the control: an unescaped underscore would select it along with "a_c".
    QTest::newRow("LIKE takes _ literally")
        << CU::makeLike(QStringLiteral("name"), QStringLiteral("a_c"), CU::Like, CU::Contains)
        << QList<qlonglong> {4};
    QTest::newRow("LIKE with a backslash")
        << CU::makeLike(QStringLiteral("name"), QStringLiteral("\\x"), CU::Like, CU::EndsWith)
        << QList<qlonglong> {6};
    // Rows 2 and 3 contain a 5 and drop out. A NULL name would be left out as well, since NOT LIKE
    // on NULL is not true, but no row has one.
    QTest::newRow("NOT LIKE") << CU::makeLike(QStringLiteral("name"), QStringLiteral("5"),
                                              CU::NotLike, CU::Contains)
                              << QList<qlonglong> {1, 4, 5, 6};
    QTest::newRow("IN with a quote") << CU::makeIn(
        QStringLiteral("name"), QList<QString> {QStringLiteral("it's"), QStringLiteral("abc")})
                                     << QList<qlonglong> {1, 5};
    QTest::newRow("NOT IN") << CU::makeInArray(QStringLiteral("id"), {1, 2, 3}, CU::NotIn)
                            << QList<qlonglong> {4, 5, 6};
    QTest::newRow("empty IN matches nothing")
        << CU::makeIn(QStringLiteral("name"), QList<QString>()) << QList<qlonglong>();
    // Both bounds are included, so 2 and 4 are in the result.
    QTest::newRow("BETWEEN") << CU::makeBetweenArray(QStringLiteral("id"), {2, 4})
                             << QList<qlonglong> {2, 3, 4};
    QTest::newRow("IS NULL") << CU::makeIsNull(QStringLiteral("other")) << QList<qlonglong> {6};
    const Condition low = CU::make(QStringLiteral("id"), 2, CU::LessOrEqual);
    const Condition high = CU::make(QStringLiteral("id"), 5, CU::GreaterOrEqual);
    QTest::newRow("OR") << CU::unionAll({&low, &high}, CU::Or) << QList<qlonglong> {1, 2, 5, 6};
    // The whole text is bound as one value and no row has that name. Pasted between quotes
    // unescaped, its OR part would select all six rows.
    QTest::newRow("injection attempt stays a value")
        << CU::make(QStringLiteral("name"), QStringLiteral("x' OR '1'='1"), CU::Equal)
        << QList<qlonglong>();
}

void ConditionsTest::selects()
{
    QFETCH(Condition, condition);
    QFETCH(QList<qlonglong>, ids);

    // A new in-memory database for each data row keeps the rows independent of one another and
    // leaves no file behind.
    const PersistorDatabasePtr database = PersistorDatabase::createDatabase(
        QStringLiteral(":memory:"), PersistorDatabase::InMemory);
    QVERIFY(database->open());
    QVERIFY(database->exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, other TEXT);"
                           "INSERT INTO t VALUES (1, 'it''s', 'o'), (2, '50%', 'o'), "
                           "(3, '50% off', 'o'), (4, 'a_c', 'o'), (5, 'abc', 'o'), "
                           "(6, 'dir\\x', NULL);"));
    QMap<QString, QVariant> bindings;
    SqlQuery query(database);
    // Rendering fills the map while the statement text is put together, so the values can be bound
    // only after this step.
    QVERIFY(query.prepare(QStringLiteral("SELECT id FROM t WHERE %1 ORDER BY id;")
                              .arg(condition.toString(&bindings))));
    query.bindValues(bindings);
    QVERIFY2(query.exec(), qPrintable(query.error().toString()));
    QList<qlonglong> actual;
    while (query.next())
        actual.append(query.value(0).toLongLong());
    QCOMPARE(actual, ids);
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the moc output is
// included after it to supply the meta-object code.
VORLANE_TEST_MAIN(ConditionsTest)
#include "ConditionsTest.moc"
