#pragma once

#include "money.h"

#include <QDate>
#include <QString>

// Free routines every page uses.

// Identifier-and-name texts such as "3)总仓".
QString LeftOfSep(const QString &text, const QString &sep);
QString RightOfSep(const QString &text, const QString &sep);
// The integer before the first ")", -1 without one; throws ConversionError when not numeric.
int IdOf(const QString &text);
QString SecondPart(const QString &text);
QString ThirdPart(const QString &text);

// Upper-cased part of a query before its first WHERE (the whole text, upper-cased, when none).
QString StripWhere(const QString &sql);

bool IsValidDate(const QString &text);
QDate LastDayOfMonth(const QDate &date);
QString NormalizeNumber(const QString &text);

// Money in Chinese capital figures, for printed documents.
QString SmallToBig(const Money &amount);
QString SmallToBig(double amount);
// The same amount as cheques and receipts write it: zeros collapsed, "整" after
// whole yuan ("玖仟零玖拾元整", "壹佰万元伍角"), "负" before a negative amount.
QString MoneyToBig(const Money &amount);

// Program version for the status bar ("1.0.0.0") and the window caption ("1.0").
QString GetFileVersionText();
QString GetVersionMajorMinor();

// Creates or truncates the file and writes the text; reports failures itself.
bool WriteTextFile(const QString &fileName, const QString &text);

// Process-wide display formats.
namespace Formats {
inline const QString Date = QStringLiteral("yyyy-MM-dd");
inline const QString Time = QStringLiteral("HH:mm:ss");
inline const QString DateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString CurrencySymbol = QStringLiteral("￥");
} // namespace Formats
