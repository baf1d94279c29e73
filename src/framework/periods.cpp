/*
 * Turns the item texts of the list pages' year and month lists, and of the sales reports' period
 * lists, into date ranges. Texts are compared exactly. chooseYear and chooseMonth return nullopt
 * for a text they do not know, while reportMonth falls back to the current month and reportYear to
 * the current year. Steps count either from today or from the year the current period begins in,
 * as each item says. Month items stay within that year.
 */
#include "periods.h"

namespace {

// "上一年" and "下一年" step from the year shown; the others name a year counted from today.
const QString YearBack = QStringLiteral("上一年");
const QString YearForward = QStringLiteral("下一年");
const QString TwoYearsAgo = QStringLiteral("前年");
const QString LastYear = QStringLiteral("去年");
const QString ThisYear = QStringLiteral("今年");

const QString WholeYear = QStringLiteral("全年");
const QString FirstHalf = QStringLiteral("上半年");
const QString SecondHalf = QStringLiteral("下半年");

Period wholeYear(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

// Month number of a "n月份" item, 0 when the text is not one.
int monthNumber(const QString &item)
{
    // Rebuilds each "n月份" text and compares, so "3月份" gives 3 and "03月份" gives 0.
    for (int m = 1; m <= 12; ++m) {
        if (item == Periods::monthItem(m))
            return m;
    }
    return 0;
}

} // namespace

namespace Periods {

QStringList yearItems()
{
    return {YearBack, YearForward, TwoYearsAgo, LastYear, ThisYear};
}

QStringList monthItems()
{
    QStringList items;
    for (int m = 1; m <= 12; ++m)
        items << monthItem(m);
    // The three year-wide items follow the twelve months: fifteen items in all.
    items << WholeYear << FirstHalf << SecondHalf;
    return items;
}

QString thisYearItem()
{
    return ThisYear;
}

QString monthItem(int month)
{
    return QString::number(month) + QStringLiteral("月份");
}

Period monthOf(const QDate &day)
{
    // daysInMonth gives the last day: 2024-02-10 gives 2024-02-01 to 2024-02-29.
    return {QDate(day.year(), day.month(), 1), QDate(day.year(), day.month(), day.daysInMonth())};
}

std::optional<Period> chooseYear(const Period &current, const QString &item, const QDate &today)
{
    // Only the begin year counts, so a period that spans two years steps from the year it starts
    // in.
    const int shown = current.begin.year();
    if (item == ThisYear)
        return wholeYear(today.year());
    if (item == LastYear)
        return wholeYear(today.year() - 1);
    if (item == TwoYearsAgo)
        return wholeYear(today.year() - 2);
    // From 2023-03-01..2023-03-31, "上一年" gives 2022-01-01..2022-12-31.
    if (item == YearBack)
        return wholeYear(shown - 1);
    if (item == YearForward)
        return wholeYear(shown + 1);
    return std::nullopt;
}

std::optional<Period> chooseMonth(const Period &current, const QString &item)
{
    const int year = current.begin.year();
    if (item == WholeYear)
        return wholeYear(year);
    if (item == FirstHalf)
        return Period{QDate(year, 1, 1), QDate(year, 6, 30)};
    if (item == SecondHalf)
        return Period{QDate(year, 7, 1), QDate(year, 12, 31)};
    // A month number of 0 is false, so a text that is not a month item falls through to nullopt.
    // In 2023, "2月份" gives 2023-02-01..2023-02-28.
    if (const int m = monthNumber(item))
        return monthOf(QDate(year, m, 1));
    return std::nullopt;
}

const QStringList &reportMonthItems()
{
    static const QStringList list{QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("下月"),
                                  QStringLiteral("近2月"), QStringLiteral("近6月"), ThisYear,
                                  FirstHalf, SecondHalf};
    return list;
}

Period reportMonth(const QString &name, const QDate &today, const QDate &end)
{
    const auto first = [](const QDate &d) { return QDate(d.year(), d.month(), 1); };
    const int y = today.year();
    // Steps from the month `end` lies in, not from today: with end 2024-03-31, "上月" gives
    // 2024-02-01..2024-02-29.
    if (name == QStringLiteral("上月"))
        return monthOf(first(end).addMonths(-1));
    if (name == QStringLiteral("下月"))
        return monthOf(first(end).addMonths(1));
    // Last month and this month: with today 2024-05-10, "近2月" gives 2024-04-01..2024-05-31, and
    // "近6月" gives 2023-12-01..2024-05-31.
    if (name == QStringLiteral("近2月"))
        return {first(today).addMonths(-1), monthOf(today).end};
    if (name == QStringLiteral("近6月"))
        return {first(today).addMonths(-5), monthOf(today).end};
    if (name == ThisYear)
        return wholeYear(y);
    if (name == FirstHalf)
        return {QDate(y, 1, 1), QDate(y, 6, 30)};
    if (name == SecondHalf)
        return {QDate(y, 7, 1), QDate(y, 12, 31)};
    // "本月" and any unknown name both end here.
    return monthOf(today);
}

const QStringList &reportYearItems()
{
    static const QStringList list = [] {
        QStringList l{ThisYear, LastYear};
        // Adds "近2年" to "近10年" after the first two items: eleven items in all.
        for (int n = 2; n <= 10; ++n)
            l << QStringLiteral("近%1年").arg(n);
        return l;
    }();
    return list;
}

Period reportYear(const QString &name, const QDate &today)
{
    const int y = today.year();
    if (name == LastYear)
        return wholeYear(y - 1);
    for (int n = 2; n <= 10; ++n) {
        if (name == QStringLiteral("近%1年").arg(n))
            return {QDate(y - n + 1, 1, 1), QDate(y, 12, 31)};
    }
    // "今年" and any unknown name both end here.
    return wholeYear(y);
}

} // namespace Periods
