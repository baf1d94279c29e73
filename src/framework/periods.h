#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

// A period of whole days, both ends included.
struct Period
{
    QDate begin;
    QDate end;

    bool operator==(const Period &) const = default;
};

// The period lists of the document list pages: a year list and a month list whose
// items move the period shown. Today is passed in so that the arithmetic can be tested.
namespace Periods {

// "上一年", "下一年", "前年", "去年", "今年", in list order.
QStringList yearItems();
// "1月份" … "12月份", "全年", "上半年", "下半年", in list order.
QStringList monthItems();

// The year item selected when a page opens.
QString thisYearItem();
// The month item of month 1..12 ("3月份").
QString monthItem(int month);

// First to last day of the month that `day` lies in: the period a page opens with.
Period monthOf(const QDate &day);

// The period after a click on a year item. "今年", "去年" and "前年" count from today's
// year; "上一年" and "下一年" step from the year the current period begins in.
// Empty for a text that is not a year item.
std::optional<Period> chooseYear(const Period &current, const QString &item, const QDate &today);
// The period after a click on a month item, within the year the current period begins in.
// Empty for a text that is not a month item.
std::optional<Period> chooseMonth(const Period &current, const QString &item);

// The report periods of the sales reports ("本月" ... "下半年"), in list order, and
// the dates of one: today is `today`, the current end date `end` ("上月" and "下月"
// step from the month `end` lies in). Unknown names give this month.
const QStringList &reportMonthItems();
Period reportMonth(const QString &name, const QDate &today, const QDate &end);
// The year report's periods: "今年", "去年", "近2年" ... "近10年"; "近n年" runs from
// January 1 of the year n - 1 years before today's to December 31 of today's year.
// Unknown names give this year.
const QStringList &reportYearItems();
Period reportYear(const QString &name, const QDate &today);

} // namespace Periods
