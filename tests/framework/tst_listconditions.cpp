/*
 * Checks two things: how the period lists move a date range as the user clicks, and how search
 * captions and values become SQL conditions. TstPeriods calls Periods, fieldCondition and
 * Condition directly and compares the results, with no database. TstListConditions builds a fresh
 * account set and a probe table before each test function. It inserts rows, appends the
 * condition's whereClause to a base SELECT, binds the condition's values in order, and compares
 * the sorted names that come back. The expected names prove that wildcards and quotes are matched
 * literally, that numbers and days are compared by value, and that a blank value filters nothing.
 */
#include "condition.h"
#include "fieldsearch.h"
#include "lterror.h"
#include "periods.h"
#include "sql.h"
#include "testdb.h"

#include <QTest>

#include <algorithm>

// Period lists and search messages: plain logic, no database.
class TstPeriods : public QObject
{
    Q_OBJECT
private slots:
    void lists();
    void opening();
    void choose_data();
    void choose();
    void otherListsItemsAreIgnored();
    void searchMessages_data();
    void searchMessages();
    void blankValueListsEverything();
    void columnsMustBeNames();
};

// Conditions run against real rows, on both backends.
class TstListConditions : public QObject
{
    Q_OBJECT
private slots:
    // Global data, so every test function of this class runs once for each backend row that TestDb
    // supplies.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Releases the account set after each test function, so no rows or tables carry over into the
    // next data row or backend.
    void cleanup() { m_set.reset(); }

    void textSearch_data();
    void textSearch();
    void amountSearch_data();
    void amountSearch();
    void daySearch_data();
    void daySearch();
    void documentSearch_data();
    void documentSearch();
    void conditionAfterOwnWhere();

private:
    // The default base query has no WHERE, because whereClause brings its own leading " WHERE".
    QStringList names(const Condition &condition, const QString &baseSql = QStringLiteral("SELECT Name FROM probe"));
    // Left out, amount and day bind as invalid QVariants.
    void addProbe(const QString &name, const QVariant &code, const QVariant &amount = {}, const QVariant &day = {});

    // Owns the account set for one test function: created in init and released in cleanup.
    std::unique_ptr<TestAccountSet> m_set;
};

namespace {

// A fixed mid-month day, so every period expectation is the same on any run date; the opening
// month is 2025-08-01 to 2025-08-31.
const QDate Today(2025, 8, 15);

// An unparsable ISO string gives an invalid QDate, so a typo in an expectation fails the
// comparison instead of passing quietly.
Period period(const char *begin, const char *end)
{
    return {QDate::fromString(QString::fromLatin1(begin), Qt::ISODate),
            QDate::fromString(QString::fromLatin1(end), Qt::ISODate)};
}

// The clicks a user makes on the two lists, starting from the page as it opens.
Period click(const QStringList &items, const QDate &today)
{
    // Example: clicks {"下一年", "3月份"} from Today start at August 2025, move to 2026, then narrow to
    // 2026-03-01..2026-03-31.
    Period p = Periods::monthOf(today);
    for (const QString &item : items) {
        // Only items of the year list go to chooseYear, which also needs today because some year
        // items count from today rather than from the year shown.
        const auto next = Periods::yearItems().contains(item) ? Periods::chooseYear(p, item, today)
                                                              : Periods::chooseMonth(p, item);
        // An empty result means the item belongs to neither list; qFatal stops the whole run,
        // because the test row itself is wrong.
        if (!next)
            qFatal("not a period item: %s", qPrintable(item));
        p = *next;
    }
    return p;
}

// Taken by value and returned sorted, so the queries need no ORDER BY and both sides of a
// comparison ignore row order.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Ten thousand characters, many of which LIKE or SQL quoting would misread.
QString longValue()
{
    // Six characters per unit, covering the LIKE wildcards, the backslash escape, a quote and a
    // non-ASCII character.
    const QString unit = QStringLiteral("x%_\\'中");
    QString s;
    // The loop stops at 1667 units, which is 10002 characters; left(10000) trims the result to
    // exactly the width of the probe's Code column.
    while (s.size() < 10000)
        s += unit;
    return s.left(10000);
}

QString longValueOtherEnd()
{
    // Equal to longValue except for the last character: index 9999 is 9999 mod 6 = 3 into the
    // unit, a backslash, and it becomes 'y' here. A contains-search on the first 9999 characters
    // therefore finds both rows, while exact searches tell them apart.
    return longValue().left(9999) + QLatin1Char('y');
}

} // namespace

void TstPeriods::lists()
{
    // QCOMPARE on lists checks order as well as content, so the item order the page shows is
    // pinned here.
    QCOMPARE(Periods::yearItems(), QStringList({"上一年", "下一年", "前年", "去年", "今年"}));
    QCOMPARE(Periods::monthItems(),
             QStringList({"1月份", "2月份", "3月份", "4月份", "5月份", "6月份", "7月份", "8月份", "9月份", "10月份",
                          "11月份", "12月份", "全年", "上半年", "下半年"}));
}

void TstPeriods::opening()
{
    QCOMPARE(Periods::monthOf(Today), period("2025-08-01", "2025-08-31"));
    QCOMPARE(Periods::thisYearItem(), QStringLiteral("今年"));
    QVERIFY(Periods::yearItems().contains(Periods::thisYearItem()));
    // The month list selects the item of the current month, without a leading zero.
    QCOMPARE(Periods::monthItem(Today.month()), QStringLiteral("8月份"));
    QVERIFY(Periods::monthItems().contains(Periods::monthItem(Today.month())));

    // February 2024 is a leap month, so the fresh period must end on the 29th. The search also
    // starts with no field, no value and every bill state.
    const DocumentSearch fresh = DocumentSearch::fresh(QDate(2024, 2, 10));
    QCOMPARE(fresh.period, period("2024-02-01", "2024-02-29"));
    QVERIFY(fresh.field.column.isEmpty());
    QVERIFY(fresh.value.isEmpty());
    QCOMPARE(fresh.state, BillState::All);
}

void TstPeriods::choose_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");

    // Mid-May of a leap year, used for the February rows.
    const QDate leapYear(2024, 5, 10);
    QTest::newRow("next year, then March") << Today << QStringList{"下一年", "3月份"} << "2026-03-01" << "2026-03-31";
    QTest::newRow("next year moves the whole period") << Today << QStringList{"今年", "下一年"} << "2026-01-01"
                                                      << "2026-12-31";
    QTest::newRow("second half") << Today << QStringList{"下半年"} << "2025-07-01" << "2025-12-31";
    QTest::newRow("first half") << Today << QStringList{"上半年"} << "2025-01-01" << "2025-06-30";
    QTest::newRow("year back, first half") << Today << QStringList{"上一年", "上半年"} << "2024-01-01" << "2024-06-30";
    QTest::newRow("year back, second half") << Today << QStringList{"上一年", "下半年"} << "2024-07-01" << "2024-12-31";
    QTest::newRow("year back twice") << Today << QStringList{"上一年", "上一年"} << "2023-01-01" << "2023-12-31";
    QTest::newRow("year back from a month") << Today << QStringList{"5月份", "上一年"} << "2024-01-01" << "2024-12-31";
    QTest::newRow("December") << Today << QStringList{"12月份"} << "2025-12-01" << "2025-12-31";
    QTest::newRow("January") << Today << QStringList{"1月份"} << "2025-01-01" << "2025-01-31";
    QTest::newRow("thirty days") << Today << QStringList{"4月份"} << "2025-04-01" << "2025-04-30";
    QTest::newRow("leap February") << leapYear << QStringList{"2月份"} << "2024-02-01" << "2024-02-29";
    QTest::newRow("February of the next, common year") << leapYear << QStringList{"下一年", "2月份"} << "2025-02-01"
                                                       << "2025-02-28";
    // 2100 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400 and has 29.
    QTest::newRow("February of a century year") << QDate(2100, 3, 1) << QStringList{"2月份"} << "2100-02-01"
                                                 << "2100-02-28";
    QTest::newRow("February of 2000") << QDate(2000, 3, 1) << QStringList{"2月份"} << "2000-02-01" << "2000-02-29";
    // After a month is picked, the whole-year item widens back to the year being shown (2026
    // here), not to today's year.
    QTest::newRow("whole year keeps the year shown") << Today << QStringList{"下一年", "5月份", "全年"} << "2026-01-01"
                                                     << "2026-12-31";
    QTest::newRow("next year from the last day of a year") << QDate(2025, 12, 31) << QStringList{"下一年"}
                                                           << "2026-01-01" << "2026-12-31";
    // "去年", "前年" and "今年" count from today, not from the year shown.
    QTest::newRow("last year after stepping back") << Today << QStringList{"上一年", "上一年", "去年"} << "2024-01-01"
                                                   << "2024-12-31";
    // Stepping on to 2026 and then taking the two-years-ago item still lands on 2023, counted from
    // Today's 2025.
    QTest::newRow("two years ago after stepping on") << Today << QStringList{"下一年", "前年"} << "2023-01-01"
                                                     << "2023-12-31";
    QTest::newRow("this year after stepping on") << Today << QStringList{"下一年", "下一年", "今年"} << "2025-01-01"
                                                 << "2025-12-31";
    QTest::newRow("month after last year") << Today << QStringList{"去年", "11月份"} << "2024-11-01" << "2024-11-30";
}

void TstPeriods::choose()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, clicks);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    // Compared as ISO strings, so a failure shows a readable date.
    const Period p = click(clicks, today);
    QCOMPARE(p.begin.toString(Qt::ISODate), begin);
    QCOMPARE(p.end.toString(Qt::ISODate), end);
}

void TstPeriods::otherListsItemsAreIgnored()
{
    const Period p = Periods::monthOf(Today);
    // Each choose function refuses items of the other list instead of guessing a meaning for them.
    QVERIFY(!Periods::chooseYear(p, QStringLiteral("3月份"), Today));
    QVERIFY(!Periods::chooseMonth(p, QStringLiteral("今年")));
    // Month items must match the list exactly: no month 0 or 13, no leading zero, no missing
    // suffix, and no empty item.
    for (const char *item : {"0月份", "13月份", "03月份", "3月", ""})
        QVERIFY2(!Periods::chooseMonth(p, QString::fromUtf8(item)), item);
}

void TstPeriods::searchMessages_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");

    const QString chooseField = QStringLiteral("请选择查询字段。");
    const QString badDate = QStringLiteral("日期非法，请重新输入。格式如：2011-01-01");
    // No field chosen is refused with the same prompt whether or not a value was typed.
    QTest::newRow("no field chosen") << "" << "abc" << chooseField << "友情提示";
    QTest::newRow("no field, no value") << "" << "" << chooseField << "友情提示";
    // The caption must be one of the page's captions; a column name such as BillCode is not
    // accepted in its place.
    QTest::newRow("caption not in the page's list") << "BillCode" << "abc" << chooseField << "友情提示";
    // These rows expect date checking for a field declared without a kind, which the date-kind row
    // then matches for an explicit FieldKind::Date.
    QTest::newRow("words") << "入职日期" << "abc" << badDate << "系统警告";
    QTest::newRow("no such day") << "入职日期" << "2024-02-30" << badDate << "系统警告";
    QTest::newRow("slashes") << "入职日期" << "2024/03/05" << badDate << "系统警告";
    QTest::newRow("with a time") << "入职日期" << "2024-03-05 10:00" << badDate << "系统警告";
    // A value that does not parse as a day is refused before any SQL is built, so text after a
    // valid date is never seen by the database.
    QTest::newRow("quote") << "入职日期" << "2024-03-05' OR 1=1" << badDate << "系统警告";
    QTest::newRow("declared date kind") << "到期" << "tomorrow" << badDate << "系统警告";
    // A single-digit month and day are accepted.
    QTest::newRow("valid day") << "入职日期" << "2024-3-5" << "" << "";
    // Text fields do no date checking, so an impossible day is an ordinary search word there.
    QTest::newRow("text field takes anything") << "姓名" << "2024-02-30" << "" << "";
}

void TstPeriods::searchMessages()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(QString, title);
    // Rows of two or three members: the third member, where given, sets the kind.
    const SearchFields fields = {{"姓名", "EmpName"}, {"入职日期", "EmpInDate"}, {"到期", "DueDate", FieldKind::Date}};
    const SearchCondition c = fieldCondition(Dialect::of(DbKind::Sqlite), fields, caption, value, false);
    QCOMPARE(c.error, error);
    QCOMPARE(c.errorTitle, title);
    QCOMPARE(c.ok(), error.isEmpty());
    // A refused search leaves nothing to run.
    if (!c.ok())
        QVERIFY(c.condition.isEmpty());
}

void TstPeriods::blankValueListsEverything()
{
    const Dialect &d = Dialect::of(DbKind::Sqlite);
    // One field of each kind: text, date by caption, and a declared number.
    for (const SearchField &f : SearchFields{{"姓名", "EmpName"}, {"入职日期", "EmpInDate"}, {"数量", "Qty", FieldKind::Number}}) {
        for (const bool exact : {false, true}) {
            // Spaces and a tab count as blank, for both exact and contains searches, and produce
            // no clause and no bound values.
            const SearchCondition c = fieldCondition(d, f, QStringLiteral("  \t "), exact);
            QVERIFY(c.ok());
            QCOMPARE(c.condition.whereClause(), QString());
            QVERIFY(c.condition.values.isEmpty());
        }
    }
}

void TstPeriods::columnsMustBeNames()
{
    const Dialect &d = Dialect::of(DbKind::Sqlite);
    // Refused, in order: expressions, statement separators, comment markers, the empty name,
    // three-part names, a leading digit, and non-ASCII names.
    for (const char *bad : {"x = 1 OR 1", "Code;DROP TABLE probe", "Code--", "", "a.b.c", "1abc", "名称"}) {
        const QString column = QString::fromUtf8(bad);
        QVERIFY_THROWS_EXCEPTION(LtError, Condition().contains(d, column, QStringLiteral("v")));
        // The single-field overload of fieldCondition checks the column the same way as
        // Condition::contains.
        QVERIFY_THROWS_EXCEPTION(LtError, fieldCondition(d, SearchField(QStringLiteral("名称"), column), "v", true));
    }
    Condition ok;
    // A qualified name and a leading underscore are accepted; chained conditions are joined with
    // AND.
    ok.equals(QStringLiteral("a.SpCode"), 1).equals(QStringLiteral("_x1"), 2);
    QCOMPARE(ok.whereClause(), QStringLiteral(" WHERE a.SpCode = ? AND _x1 = ?"));
}

void TstListConditions::init()
{
    // Built fresh for every test function and backend row, so each test starts without probe rows.
    m_set = std::make_unique<TestAccountSet>();
    // LT_REQUIRE_BACKEND is given m_set->ok(), so a backend that failed to open is not used by the
    // test body.
    LT_REQUIRE_BACKEND(m_set->ok());
    const Dialect &d = m_set->dm().dialect();
    // Column types come from the backend's dialect. Code is 10000 characters wide so longValue
    // fits whole; the read-back in textSearch checks it came back unchanged.
    Sql::run(m_set->dm().db(), QStringLiteral("CREATE TABLE probe (Name %1, Code %2, Amount %3, dDate %4)")
                                   .arg(d.columnType(ColumnType::Text, 50), d.columnType(ColumnType::Text, 10000),
                                        d.columnType(ColumnType::Currency, 0), d.columnType(ColumnType::DateTime, 0)));
}

void TstListConditions::addProbe(const QString &name, const QVariant &code, const QVariant &amount,
                                 const QVariant &day)
{
    // Values are always bound, never spliced into the SQL, so the stored text is exactly what the
    // test passed.
    m_set->dm().exec(QStringLiteral("INSERT INTO probe (Name, Code, Amount, dDate) VALUES (?, ?, ?, ?)"),
                     {name, code, amount, day});
}

QStringList TstListConditions::names(const Condition &condition, const QString &baseSql)
{
    // The condition's placeholders line up with its values only because the base SQL here has none
    // of its own.
    QSqlQuery q = m_set->dm().exec(baseSql + condition.whereClause(), condition.values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return sorted(out);
}

void TstListConditions::textSearch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("expected");

    // Every row whose Code holds a literal '%': the long rows contain it through their repeated
    // unit.
    const QStringList withPercent = {"150%off", "50%", "long", "long2", "mixed"};
    QTest::newRow("percent") << "50%" << false << QStringList{"150%off", "50%"};
    QTest::newRow("percent, exact") << "50%" << true << QStringList{"50%"};
    // If '%' were a wildcard every non-null row would match; only rows holding a real percent sign
    // are expected, so it is escaped.
    QTest::newRow("percent alone") << "%" << false << withPercent;
    QTest::newRow("digits") << "50" << false << QStringList{"150%off", "50%", "50x"};
    // Exact compares the whole value, so "50" matches none of "50%", "50x" or "150%off".
    QTest::newRow("exact is the whole value") << "50" << true << QStringList{};
    QTest::newRow("underscore") << "a_b" << false << QStringList{"a_b"};
    // axb is not listed, which proves '_' matches only itself.
    QTest::newRow("underscore alone") << "_" << false << QStringList{"a_b", "long", "long2"};
    QTest::newRow("backslash") << "c\\d" << false << QStringList{"c\\d"};
    QTest::newRow("two backslashes") << "c\\\\d" << false << QStringList{"c\\\\d"};
    // A lone backslash finds every row that holds one, so it is searched as text and not taken as
    // an escape character.
    QTest::newRow("backslash alone") << "\\" << false << QStringList{"c\\\\d", "c\\d", "long", "long2"};
    QTest::newRow("backslash, exact") << "c\\d" << true << QStringList{"c\\d"};
    QTest::newRow("quote") << "O'Brien" << false << QStringList{"O'Brien"};
    // The doubled quote is a separate stored value; it must not collapse to a single quote.
    QTest::newRow("two quotes") << "O''Brien" << false << QStringList{"O''Brien"};
    QTest::newRow("quote, exact") << "O'Brien" << true << QStringList{"O'Brien"};
    // Bound as a value, the injection text is just a string that no row contains.
    QTest::newRow("injection") << "' OR '1'='1" << false << QStringList{};
    QTest::newRow("injection, exact") << "x' OR 1=1 --" << true << QStringList{};
    QTest::newRow("letter case ignored") << "o'brien" << false << QStringList{"O'Brien"};
    QTest::newRow("letter case ignored, exact") << "abc" << true << QStringList{"ABC"};
    QTest::newRow("Chinese with percent") << "文%混" << false << QStringList{"mixed"};
    // The value is trimmed before the exact comparison.
    QTest::newRow("surrounding blanks are not searched") << "  a_b  " << true << QStringList{"a_b"};
    QTest::newRow("long") << longValue() << false << QStringList{"long"};
    QTest::newRow("long, exact") << longValue() << true << QStringList{"long"};
    QTest::newRow("long but the last character") << longValue().left(9999) << false << QStringList{"long", "long2"};
    QTest::newRow("long, other end") << longValueOtherEnd() << true << QStringList{"long2"};
    // A blank value adds no condition, so even the row with a NULL Code is listed.
    QTest::newRow("blank lists everything") << "   " << false
                                            << QStringList{"150%off", "50%", "50x", "ABC", "O''Brien", "O'Brien",
                                                           "a_b", "axb", "c\\\\d", "c\\d", "cd", "long", "long2",
                                                           "mixed", "null"};
}

void TstListConditions::textSearch()
{
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QStringList, expected);
    // Name and Code are the same string, so the expected names read as the matched codes.
    for (const char *v : {"50%", "50x", "150%off", "a_b", "axb", "c\\d", "c\\\\d", "cd", "O'Brien", "O''Brien", "ABC"})
        addProbe(QString::fromUtf8(v), QString::fromUtf8(v));
    addProbe(QStringLiteral("mixed"), QStringLiteral("中文%混合"));
    addProbe(QStringLiteral("long"), longValue());
    addProbe(QStringLiteral("long2"), longValueOtherEnd());
    // A typed null QString stores SQL NULL, which must never match a non-blank search.
    addProbe(QStringLiteral("null"), QVariant(QMetaType(QMetaType::QString)));
    QCOMPARE(m_set->dm().scalar(QStringLiteral("SELECT Code FROM probe WHERE Name = 'long'")).toString(), longValue());

    // Both fields are offered, but the caption picks Code only.
    const SearchFields fields = {{"编码", "Code"}, {"名称", "Name"}};
    const SearchCondition c = fieldCondition(m_set->dm().dialect(), fields, QStringLiteral("编码"), value, exact);
    QVERIFY(c.ok());
    QCOMPARE(names(c.condition), sorted(expected));
}

void TstListConditions::amountSearch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("decimal") << "12.5" << false << QStringList{"12.5"};
    QTest::newRow("trailing zeros") << "12.5000" << true << QStringList{"12.5"};
    QTest::newRow("whole") << "125" << false << QStringList{"125"};
    // Number searches compare values, so "1.25" does not find 12.5 or 125 by sharing digits.
    QTest::newRow("not a part of the digits") << "1.25" << false << QStringList{"1.25"};
    QTest::newRow("four decimals") << "0.0001" << false << QStringList{"0.0001"};
    QTest::newRow("negative") << "-3" << false << QStringList{"-3"};
    QTest::newRow("zero") << "0" << false << QStringList{"0"};
    // A value that is not a number is not refused as dates are; it is accepted and matches no row.
    QTest::newRow("not a number") << "abc" << false << QStringList{};
    QTest::newRow("injection") << "1 OR 1=1" << false << QStringList{};
}

void TstListConditions::amountSearch()
{
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QStringList, expected);
    for (const char *a : {"12.5", "125", "1.25", "0.0001", "-3", "0"})
        addProbe(QString::fromLatin1(a), {}, QString::fromLatin1(a));
    addProbe(QStringLiteral("null"), {}, QVariant(QMetaType(QMetaType::QString)));

    const SearchField field(QStringLiteral("单价"), QStringLiteral("Amount"), FieldKind::Number);
    const SearchCondition c = fieldCondition(m_set->dm().dialect(), field, value, exact);
    QVERIFY(c.ok());
    QCOMPARE(names(c.condition), sorted(expected));
}

void TstListConditions::daySearch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");
    // The three rows at 00:00:00, 12:00:00 and 23:59:59 on 2024-03-05.
    const QStringList day = {"first second", "last second", "noon"};
    QTest::newRow("the day") << "2024-03-05" << day;
    QTest::newRow("short form") << "2024-3-5" << day;
    QTest::newRow("the day before") << "2024-03-04" << QStringList{"day before"};
    QTest::newRow("a day without rows") << "2024-03-07" << QStringList{};
    QTest::newRow("leap day") << "2024-02-29" << QStringList{"leap day"};
}

void TstListConditions::daySearch()
{
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const auto at = [](const char *text) {
        return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    // Rows one second either side of 2024-03-05 check that a day search covers exactly the
    // calendar day.
    addProbe(QStringLiteral("leap day"), {}, {}, at("2024-02-29 08:00:00"));
    addProbe(QStringLiteral("day before"), {}, {}, at("2024-03-04 23:59:59"));
    addProbe(QStringLiteral("first second"), {}, {}, at("2024-03-05 00:00:00"));
    addProbe(QStringLiteral("noon"), {}, {}, at("2024-03-05 12:00:00"));
    addProbe(QStringLiteral("last second"), {}, {}, at("2024-03-05 23:59:59"));
    addProbe(QStringLiteral("next day"), {}, {}, at("2024-03-06 00:00:00"));
    // A NULL date must never match.
    addProbe(QStringLiteral("no date"), {});

    // The caption alone makes it a date field, as in the employee list.
    const SearchFields fields = {{"入职日期", "dDate"}};
    // A date field searches the whole day whether or not exact is set.
    for (const bool exact : {false, true}) {
        const SearchCondition c = fieldCondition(m_set->dm().dialect(), fields, QStringLiteral("入职日期"), value, exact);
        QVERIFY(c.ok());
        QCOMPARE(names(c.condition), sorted(expected));
    }
}

void TstListConditions::documentSearch_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("expected");

    // From Today, the year-back item gives 2024 and then December narrows it to
    // 2024-12-01..2024-12-31.
    const QStringList december = {"上一年", "12月份"};
    const int all = int(BillState::All), audited = int(BillState::Audited), notAudited = int(BillState::NotAudited);
    // A (Nov 30 23:59:59) and D (Jan 1 00:00:00) fall one second outside; B, C and E are inside.
    QTest::newRow("month, every state") << december << all << "" << "" << false << QStringList{"B", "C", "E"};
    QTest::newRow("audited") << december << audited << "" << "" << false << QStringList{"B"};
    // E's audit flag is NULL and still counts as not audited.
    QTest::newRow("not audited, missing flag included") << december << notAudited << "" << "" << false
                                                         << QStringList{"C", "E"};
    QTest::newRow("second half") << QStringList{"上一年", "下半年"} << all << "" << "" << false
                                 << QStringList{"A", "B", "C", "E"};
    // December 2024 plus a year gives December 2025; January then gives 2025-01, where only D
    // lies.
    QTest::newRow("next year from December") << QStringList{"上一年", "12月份", "下一年", "1月份"} << all << ""
                                             << "" << false << QStringList{"D"};
    QTest::newRow("handler contains") << december << all << "经手人" << "张" << false << QStringList{"B", "E"};
    // The underscore is literal, so 张三 on B does not match.
    QTest::newRow("handler underscore") << december << all << "经手人" << "张_" << false << QStringList{"E"};
    QTest::newRow("handler exact") << december << all << "经手人" << "张三" << true << QStringList{"B"};
    QTest::newRow("field and state") << december << notAudited << "经手人" << "张" << false << QStringList{"E"};
    // A blank value adds no field clause, leaving only the period and the audited state.
    QTest::newRow("blank value searches no field") << december << audited << "经手人" << " " << false
                                                   << QStringList{"B"};
    // The current-year item from Today is 2024, and November then reaches A on its last second.
    QTest::newRow("bill number, other period") << QStringList{"去年", "11月份"} << all << "单据编号" << "JH-A"
                                               << true << QStringList{"A"};
}

void TstListConditions::documentSearch()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, state);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(bool, exact);
    QFETCH(QStringList, expected);

    // Inserts straight into the receipt table with bound values; the time string uses the same
    // format as daySearch.
    const auto bill = [this](const char *code, const char *day, const QVariant &audited, const char *man) {
        m_set->dm().exec(QStringLiteral("INSERT INTO CKJH (BillCode, dDate, IsSH, JhMan) VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(code),
                          QDateTime::fromString(QString::fromLatin1(day), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          audited, QString::fromUtf8(man)});
    };
    bill("JH-A", "2024-11-30 23:59:59", true, "李四");
    bill("JH-B", "2024-12-01 00:00:00", true, "张三");
    bill("JH-C", "2024-12-31 23:59:59", false, "王五");
    bill("JH-D", "2025-01-01 00:00:00", true, "张三");
    // A typed null Bool stores a NULL audit flag.
    bill("JH-E", "2024-12-15 12:00:00", QVariant(QMetaType(QMetaType::Bool)), "张_六");

    // The purchase receipt list's own fields.
    const SearchFields fields = {{"单据编号", "BillCode"}, {"经手人", "JhMan"}, {"仓库名称", "CKName"}};
    DocumentSearch search = DocumentSearch::fresh(Today);
    search.period = click(clicks, Today);
    search.state = BillState(state);
    // An empty caption finds no field, so search.field stays as fresh left it.
    if (const SearchField *f = findSearchField(fields, caption))
        search.field = *f;
    search.value = value;
    search.exact = exact;
    const SearchCondition c = documentCondition(m_set->dm().dialect(), search);
    QVERIFY(c.ok());
    // BillCode is the first column selected, so names returns codes, which lose their prefix
    // before comparison.
    QStringList got = names(c.condition, QStringLiteral("SELECT BillCode FROM CKJH"));
    for (QString &code : got)
        code.remove(QStringLiteral("JH-"));
    QCOMPARE(got, sorted(expected));
}

void TstListConditions::conditionAfterOwnWhere()
{
    // Pages whose base query keeps a condition of its own append with AND; an OR
    // passed in stays inside its parentheses.
    for (const char *n : {"a", "b", "c"})
        addProbe(QString::fromLatin1(n), QString::fromLatin1(n));
    Condition c;
    // With the OR left unparenthesised, "Name <> c AND Name = a OR ..." would also let row a
    // through; only b is expected.
    c.andWhere(QStringLiteral("Name = ? OR Name = ?"), {"a", "b"});
    c.contains(m_set->dm().dialect(), QStringLiteral("Code"), QStringLiteral("b"));
    // The base query's own placeholder comes first, so its value is prepended to c.values to keep
    // the binding order.
    QSqlQuery q = m_set->dm().exec(QStringLiteral("SELECT Name FROM probe WHERE Name <> ?") + c.andClause(),
                                   QVariantList{QStringLiteral("c")} + c.values);
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QCOMPARE(got, QStringList{"b"});
    // Empty conditions add nothing, so the base SQL can be used as it is.
    QCOMPARE(Condition().andClause(), QString());
    // A blank fragment passed to andWhere is ignored rather than added as an empty clause.
    QCOMPARE(Condition().andWhere(QStringLiteral("  ")).whereClause(), QString());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TstPeriods a;
    TstListConditions b;
    // qExec returns the failure count, so the OR is non-zero if either object had a failure; both
    // always run.
    return QTest::qExec(&a, argc, argv) | QTest::qExec(&b, argc, argv);
}
#include "tst_listconditions.moc"
