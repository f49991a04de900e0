/*
 * Tests the emoji table against Unicode's own list, through the signals a view would get, and
 * through the sorting proxy and QML. The model has a header at row 0 and nine category rows after
 * it. Setting a search leaves the header alone, now holding the results; clearing the search
 * brings the categories back. Each test builds its own model, so a search set in one cannot leak
 * into another. Expected values are computed from Unicode's list or written out as codes such as
 * 1f44b-1f3fb.
 */
#include "EmojiTable.h"

#include "format/emoji/EmojiModel.h"
#include "format/emoji/EmojiSortFilterProxyModel.h"

#include "support/TestMain.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using emoji::EmojiItem;
using emoji::EmojiModel;
using emojitest::itemsIn;

namespace {

// Checks what a view relies on through each row announcement of a model: the row count moves by
// the rows announced, and the header (row 0) keeps its value across the announcement. (Qt's
// model tester would also ask for text in the display role, which the header does not give.)
class AnnouncementCheck : public QObject
{
public:
    // Connects to lambdas with this object as context, so no Q_OBJECT is needed and the
    // connections end with the checker. Create it after the model is filled and before the change
    // to be watched.
    explicit AnnouncementCheck(QAbstractItemModel *model) : m_model(model)
    {
        // Runs while the model must still show its old state. The range includes both ends: rows 1
        // to 9 give 9 - 1 + 1 = 9.
        const auto before = [this](const QModelIndex &, int first, int last) {
            m_count = m_model->rowCount();
            m_header = header();
            m_moved = last - first + 1;
        };
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, before);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, before);
        // Insertions and removals share the remembered size and differ in sign only: removing 9 of
        // 10 rows must leave 10 - 9 = 1. An announcement must finish before the next begins, as
        // there is one set of remembered values.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { after(m_moved); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { after(-m_moved); });
    }

    // Faults are collected, not asserted on the spot, because a failed QCOMPARE inside a slot
    // would return from that slot alone. The test compares this list with an empty one, which also
    // prints the texts.
    QStringList faults() const { return m_faults; }

private:
    QVariant header() const { return m_model->index(0, 0).data(EmojiModel::EmojiRole); }

    void after(int moved)
    {
        if (m_model->rowCount() != m_count + moved)
            m_faults.append(QStringLiteral("%1 rows after %2 and %3")
                                .arg(m_model->rowCount())
                                .arg(m_count)
                                .arg(moved));
        // This forces an order on the model: results may enter the header only after the category
        // rows have left, and must leave it before the rows return.
        if (header() != m_header)
            m_faults.append(QStringLiteral("the header changed with the rows"));
    }

    // Not owned; it has to outlive the row announcements being checked.
    QAbstractItemModel *m_model;
    int m_count = 0;
    int m_moved = 0;
    QVariant m_header;
    QStringList m_faults;
};

// The model's order of category rows, 1 to 9, which is alphabetical. Its size plus one is the
// expected row count without a search.
const QStringList kCategories {
    QStringLiteral("Activities"),
    QStringLiteral("Animals & Nature"),
    QStringLiteral("Flags"),
    QStringLiteral("Food & Drink"),
    QStringLiteral("Objects"),
    QStringLiteral("People & Body"),
    QStringLiteral("Smileys & Emotion"),
    QStringLiteral("Symbols"),
    QStringLiteral("Travel & Places"),
};

// The same nine names in the order the proxy must give them.
const QStringList kSelectorOrder {
    QStringLiteral("Smileys & Emotion"),
    QStringLiteral("People & Body"),
    QStringLiteral("Animals & Nature"),
    QStringLiteral("Food & Drink"),
    QStringLiteral("Activities"),
    QStringLiteral("Travel & Places"),
    QStringLiteral("Objects"),
    QStringLiteral("Symbols"),
    QStringLiteral("Flags"),
};

// Leaves the search set on the model: until it is cleared or replaced, the model keeps its single
// row.
QList<EmojiItem> searchResults(EmojiModel &model, const QString &text)
{
    model.setSearchName(text);
    return itemsIn(model.index(0).data(EmojiModel::EmojiRole));
}

// Keeps order and duplicates, since callers compare whole sequences and look for repeated codes.
QStringList codesOf(const QList<EmojiItem> &items)
{
    QStringList codes;
    for (const EmojiItem &item : items)
        codes.append(item.code);
    return codes;
}

// The header has no category name, so its invalid variant becomes an empty string. Callers drop it
// with mid(1) or expect an empty string in front.
QStringList categoryNames(const QAbstractItemModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row, 0).data(EmojiModel::CategoryNameRole).toString());
    return names;
}

// Both ends belong to the range, which gives five tones; an entry with variants therefore has
// exactly five of them.
bool isSkinTone(uint point)
{
    return point >= 0x1f3fb && point <= 0x1f3ff;
}

// A set, so a tone used twice counts once: 1f9d1-1f3fb-200d-1f91d-200d-1f9d1-1f3fb gives one tone,
// while a sequence with 1f3fb and 1f3ff gives two.
QSet<uint> skinTonesOf(const QString &code)
{
    QSet<uint> tones;
    for (const QString &part : code.split(u'-')) {
        if (isSkinTone(part.toUInt(nullptr, 16)))
            tones.insert(part.toUInt(nullptr, 16));
    }
    return tones;
}

// The sequence without tones and presentation selectors: a variant and its entry share it.
QString withoutSkinTones(const QString &code)
{
    // Both 1f575-fe0f and 1f575-1f3fb come out as 1f575. Without dropping fe0f the detective would
    // not find its variants, as a tone takes the selector's place.
    QStringList parts = code.split(u'-');
    parts.removeIf([](const QString &part) {
        const uint point = part.toUInt(nullptr, 16);
        return isSkinTone(point) || point == 0xfe0f;
    });
    return parts.join(u'-');
}

} // namespace

class EmojiModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Every fully-qualified emoji of Unicode's list is an entry of its category, in the list's
    // order, except the skin-tone variants: those of one tone are the modifiers of the entry
    // they modify, in the list's order; those that mix two tones are left out.
    void tableHoldsUnicodesEmoji()
    {
        QHash<QString, QStringList> expectedEntries;
        QHash<QString, QStringList> expectedVariants; // by the code without tones
        for (const emojitest::UnicodeEmoji &entry : emojitest::unicodeEmoji()) {
            const QSet<uint> tones = skinTonesOf(entry.code);
            if (tones.isEmpty())
                expectedEntries[entry.group].append(entry.code);
            else if (tones.size() == 1)
                expectedVariants[withoutSkinTones(entry.code)].append(entry.code);
        }
        // Guards the comparisons below: a list that could not be read or parsed would give no
        // groups.
        QVERIFY(expectedEntries.size() == kCategories.size());

        EmojiModel model;
        QCOMPARE(categoryNames(model).mid(1), kCategories);
        int withModifiers = 0;
        for (int row = 1; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            const QList<EmojiItem> items = itemsIn(index.data(EmojiModel::EmojiRole));
            QCOMPARE(codesOf(items),
                     expectedEntries.value(index.data(EmojiModel::CategoryNameRole).toString()));
            // Reached only when the codes of the row match in number and order, so what follows
            // checks the other properties of known entries.
            for (const EmojiItem &item : items) {
                QCOMPARE(item.glyph, emojitest::textOfCode(item.code));
                // One name for each search language tested below: English, Russian and Arabic.
                // None may be empty, even where a translation is lacking.
                QCOMPARE(item.names.size(), 3);
                QVERIFY2(!item.names.contains(QString()), qPrintable(item.code));
                const QStringList modifiers = QVariant(item.modifiers).toStringList();
                // An entry without variants looks up a missing key and gets an empty list, so
                // unexpected modifiers fail here too.
                QCOMPARE(modifiers, expectedVariants.value(withoutSkinTones(item.code)));
                QVERIFY(modifiers.isEmpty() || modifiers.size() == 5);
                withModifiers += modifiers.isEmpty() ? 0 : 1;
            }
        }
        // If no variants were recognised in the list and the model had none either, the
        // comparisons above would all pass; this lower bound rules that out.
        QVERIFY(withModifiers > 250);
    }

    void rowsStayAsTheTableGivesThem()
    {
        EmojiModel model;
        QCOMPARE(model.rowCount(), kCategories.size() + 1);
        // Custom roles start after Qt::UserRole, which is 256. QML reaches the data by these
        // names, so both numbers and names are fixed here.
        QCOMPARE(model.roleNames(),
                 (QHash<int, QByteArray> {{256 + 1, "categoryName"}, {256 + 2, "emoji"}}));
        const QModelIndex header = model.index(0);
        QVERIFY(!header.data(EmojiModel::EmojiRole).isValid());
        QVERIFY(!header.data(EmojiModel::CategoryNameRole).isValid());
        QVERIFY(!model.index(1).data(Qt::DisplayRole).isValid());
        QVERIFY(!model.data(QModelIndex(), EmojiModel::EmojiRole).isValid());
        // Rows run from 0 to 9, so index 10 is just past the end and must give no data.
        QVERIFY(!model.data(model.index(kCategories.size() + 1), EmojiModel::EmojiRole).isValid());

        // While a search is set the header is the only row, holding the results in every role.
        model.setSearchName(QStringLiteral("grin"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0).data(EmojiModel::CategoryNameRole).toList().size(), 7);
        // Row 1 was valid before the search; the index must follow the reduced row count.
        QVERIFY(!model.index(1).isValid());
        model.setSearchName(QString());
        QCOMPARE(model.rowCount(), kCategories.size() + 1);
        QCOMPARE(categoryNames(model).mid(1), kCategories);
    }

    // Views learn of a search through the row signals alone: the category rows leave when a
    // search is set and return when it is cleared; each new search changes row 0. Every
    // announcement is checked on the model and through the selector's proxy.
    void searchTellsViews_data()
    {
        // Each data row lists the searches to set in turn and the exact signals expected from all
        // of them together.
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("set") << QStringList {QStringLiteral("cat")}
                             << QStringList {QStringLiteral("removed 1-9"),
                                             QStringLiteral("data 0")};
        // Setting the same text again must add no event.
        QTest::newRow("same again")
            << QStringList {QStringLiteral("cat"), QStringLiteral("cat")}
            << QStringList {QStringLiteral("removed 1-9"), QStringLiteral("data 0")};
        // The category rows are already gone at the second search, so only the header changes.
        QTest::newRow("another search")
            << QStringList {QStringLiteral("cat"), QStringLiteral("dog")}
            << QStringList {QStringLiteral("removed 1-9"), QStringLiteral("data 0"),
                            QStringLiteral("data 0")};
        // Clearing mirrors setting: the header is emptied first, then the rows return, so its
        // value holds still during the insertion.
        QTest::newRow("cleared") << QStringList {QStringLiteral("cat"), QString()}
                                 << QStringList {QStringLiteral("removed 1-9"),
                                                 QStringLiteral("data 0"), QStringLiteral("data 0"),
                                                 QStringLiteral("inserted 1-9")};
        // A search without results still removes the categories; an empty result must not look
        // like no search.
        QTest::newRow("nothing found")
            << QStringList {QStringLiteral("zzzz")}
            << QStringList {QStringLiteral("removed 1-9"), QStringLiteral("data 0")};
    }

    void searchTellsViews()
    {
        QFETCH(QStringList, searches);
        QFETCH(QStringList, events);
        EmojiModel model;
        emoji::EmojiSortFilterProxyModel proxy;
        // Set before the checks and recorders are attached, so that only the searches are
        // observed.
        proxy.setSourceModel(&model);
        AnnouncementCheck modelCheck(&model);
        AnnouncementCheck proxyCheck(&proxy);
        QStringList seen;
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) {
                    seen.append(QStringLiteral("removed %1-%2").arg(first).arg(last));
                });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) {
                    seen.append(QStringLiteral("inserted %1-%2").arg(first).arg(last));
                });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &from, const QModelIndex &to) {
                    seen.append(QStringLiteral("data %1").arg(from.row()));
                    // Only the header may change, so the range has to be a single cell. A failure
                    // here returns from the lambda but still marks the test as failed.
                    QCOMPARE(to, from);
                });
        // A reset would also end in the right rows, but it makes views rebuild everything; none is
        // allowed.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        for (const QString &text : searches)
            model.setSearchName(text);
        QCOMPARE(seen, events);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(modelCheck.faults(), QStringList {});
        QCOMPARE(proxyCheck.faults(), QStringList {});

        // The last text decides the final state, whatever came before it.
        const bool searching = !searches.last().isEmpty();
        QCOMPARE(proxy.rowCount(), searching ? 1 : kCategories.size() + 1);
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), 0);
        if (searching)
            QCOMPARE(proxy.index(0, 0).data(EmojiModel::EmojiRole),
                     model.index(0).data(EmojiModel::EmojiRole));
        else
            QCOMPARE(categoryNames(proxy), QStringList {QString()} + kSelectorOrder);
    }

    void searchByNamePrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("notFound");
        // The prefix is that of the whole name, not of a word in it: "grinning face" contains
        // "face" but does not start with it.
        QTest::newRow("English") << QStringLiteral("face")
                                 << QStringList {QStringLiteral("1f602")} // face with tears of joy
                                 << QStringList {QStringLiteral("1f600")}; // grinning face
        QTest::newRow("case-sensitive")
            << QStringLiteral("Grin") << QStringList() << QStringList {QStringLiteral("1f600")};
        // A prefix may span words and stop in the middle of one.
        QTest::newRow("Russian") << QStringLiteral("широко улыб")
                                 << QStringList {QStringLiteral("1f600")} << QStringList();
        QTest::newRow("Arabic") << QStringLiteral("وجه بابتسامة عريضة")
                                << QStringList {QStringLiteral("1f600")} << QStringList();
        QTest::newRow("flag in Russian")
            << QStringLiteral("флаг: Герм") << QStringList {QStringLiteral("1f1e9-1f1ea")}
            << QStringList();
        // Emoji 15.0 is newer than the CLDR annotations: English names stand in.
        QTest::newRow("newest emoji") << QStringLiteral("shaking face")
                                      << QStringList {QStringLiteral("1fae8")} << QStringList();
    }

    void searchByNamePrefix()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QStringList, notFound);
        EmojiModel model;
        const QStringList codes = codesOf(searchResults(model, text));
        for (const QString &code : found)
            QVERIFY2(codes.contains(code), qPrintable(code));
        for (const QString &code : notFound)
            QVERIFY2(!codes.contains(code), qPrintable(code));
        // Several names of one item can match the same text, as when an English name stands in for
        // a translation; the item must still appear once.
        QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()).size(), codes.size());
    }

    void searchResultsFollowTheModelsOrder()
    {
        EmojiModel model;
        const QList<EmojiItem> grin = searchResults(model, QStringLiteral("grin"));
        QCOMPARE(grin.size(), 7);
        QCOMPARE(grin.first().names.first().toString(), QStringLiteral("grinning face"));
        QCOMPARE(grin.last().names.first().toString(),
                 QStringLiteral("grinning cat with smiling eyes"));

        // "hot" is in Food & Drink, Smileys & Emotion and Travel & Places: they come in the
        // model's order of categories, not the selector's.
        const QStringList hot = codesOf(searchResults(model, QStringLiteral("hot ")));
        QVERIFY(hot.size() >= 3);
        QCOMPARE(hot.first(), QStringLiteral("1f336-fe0f")); // hot pepper, Food & Drink
        QCOMPARE(hot.last(), QStringLiteral("2668-fe0f")); // hot springs, Travel & Places
        QVERIFY(hot.contains(QStringLiteral("1f975"))); // hot face, Smileys & Emotion
    }

    void skinTones()
    {
        EmojiModel model;
        const QList<EmojiItem> items = emojitest::itemsOf(model);
        const auto item = [&](const QString &code) {
            const auto it = std::find_if(items.cbegin(), items.cend(),
                                         [&](const EmojiItem &e) { return e.code == code; });
            // An unknown code gives an empty item, not a failure, so callers must make sure that
            // the item was found.
            return it == items.cend() ? EmojiItem() : *it;
        };
        QCOMPARE(QVariant(item(QStringLiteral("1f44b")).modifiers).toStringList(),
                 (QStringList {QStringLiteral("1f44b-1f3fb"), QStringLiteral("1f44b-1f3fc"),
                               QStringLiteral("1f44b-1f3fd"), QStringLiteral("1f44b-1f3fe"),
                               QStringLiteral("1f44b-1f3ff")}));
        // The variant replaces the presentation selector of the detective.
        QCOMPARE(item(QStringLiteral("1f575-fe0f")).modifiers.first().toString(),
                 QStringLiteral("1f575-1f3fb"));
        // People holding hands: both people take the tone.
        QCOMPARE(item(QStringLiteral("1f9d1-200d-1f91d-200d-1f9d1")).modifiers.first().toString(),
                 QStringLiteral("1f9d1-1f3fb-200d-1f91d-200d-1f9d1-1f3fb"));
        QVERIFY(item(QStringLiteral("1f600")).modifiers.isEmpty());
        // Needed with the line above: an item that was not found would have no modifiers either.
        QVERIFY(!item(QStringLiteral("1f600")).code.isEmpty());
    }

    void proxyPutsCategoriesInTheSelectorsOrder()
    {
        EmojiModel model;
        emoji::EmojiSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QCOMPARE(categoryNames(proxy), QStringList {QString()} + kSelectorOrder);
        // The empty name alone does not prove that this is the header; the mapping to source row 0
        // does.
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), 0);

        // The header changes with a search and stays first, alone while the search is set.
        model.setSearchName(QStringLiteral("grin"));
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), 0);
        QCOMPARE(proxy.index(0, 0).data(EmojiModel::EmojiRole).toList().size(), 7);
        model.setSearchName(QString());
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), 0);
        QCOMPARE(categoryNames(proxy), QStringList {QString()} + kSelectorOrder);
    }

    void unknownCategoriesCountAsFirst()
    {
        QStandardItemModel source;
        // Stored in none of the expected orders and without a header: "Zeta" has to move ahead of
        // "Smileys & Emotion", the first known category, and "Flags" from first to last.
        for (const char *name : {"Flags", "Zeta", "Smileys & Emotion", "Objects"}) {
            auto *row = new QStandardItem;
            row->setData(QString::fromLatin1(name), EmojiModel::CategoryNameRole);
            // The source model takes ownership of the item.
            source.appendRow(row);
        }
        emoji::EmojiSortFilterProxyModel proxy;
        proxy.setSourceModel(&source);
        QCOMPARE(categoryNames(proxy),
                 (QStringList {QStringLiteral("Zeta"), QStringLiteral("Smileys & Emotion"),
                               QStringLiteral("Objects"), QStringLiteral("Flags")}));
    }

    // The selector reads the items' properties from the variants of the emoji role.
    void qmlReadsItems()
    {
        EmojiModel model;
        // Must come before the results are read below: the context property gets the value of that
        // moment and does not follow later searches.
        model.setSearchName(QStringLiteral("waving hand"));
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("items"),
                                                 model.index(0).data(EmojiModel::EmojiRole));
        const auto evaluate = [&](const char *expression) {
            QQmlExpression evaluation(engine.rootContext(), nullptr,
                                      QString::fromLatin1(expression));
            const QVariant value = evaluation.evaluate();
            // Returns the error text as the value, so a failed string comparison shows the QML
            // error; for the modifier count it converts to 0, which also fails.
            return evaluation.hasError() ? QVariant(evaluation.error().toString()) : value;
        };
        QCOMPARE(evaluate("items[0].glyph").toString(), QStringLiteral("\U0001F44B"));
        QCOMPARE(evaluate("items[0].code").toString(), QStringLiteral("1f44b"));
        QCOMPARE(evaluate("items[0].modifiers.length").toInt(), 5);
        QCOMPARE(evaluate("items[0].modifiers[2]").toString(), QStringLiteral("1f44b-1f3fd"));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file, where
// moc's code needs the full definition above it.
VORLANE_GUI_TEST_MAIN(EmojiModelTest)
#include "EmojiModelTest.moc"
