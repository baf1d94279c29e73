#pragma once

#include "condition.h"
#include "periods.h"

#include <QList>
#include <QString>

// How a search field compares the text typed into the search box.
enum class FieldKind {
    Text,   // contains the text, or equals it when the exact box is ticked
    Number, // equals the number; a text that is not a number matches no row
    Date,   // the whole day; a text that is not a date is refused
};

// One item of a page's search-field list: the caption shown and the column searched.
// Pages declare their list in code, so the column never comes from what the user types.
struct SearchField
{
    QString caption;
    QString column;
    FieldKind kind = FieldKind::Text;

    SearchField() = default;
    // Captions that name a date ("入职日期") search by day, as users expect from the caption.
    SearchField(const QString &caption, const QString &column);
    SearchField(const QString &caption, const QString &column, FieldKind kind);
};

using SearchFields = QList<SearchField>;

// The item of `fields` shown as `caption`, nullptr when none is.
const SearchField *findSearchField(const SearchFields &fields, const QString &caption);

// Messages of a search the page shows instead of searching.
namespace SearchMessages {
inline const QString ChooseField = QStringLiteral("请选择查询字段。");
inline const QString ChooseFieldTitle = QStringLiteral("友情提示");
inline const QString BadDate = QStringLiteral("日期非法，请重新输入。格式如：2011-01-01");
inline const QString BadDateTitle = QStringLiteral("系统警告");
} // namespace SearchMessages

// A built condition, or the message that stopped the search (the list stays as it is).
struct SearchCondition
{
    Condition condition;
    QString error;
    QString errorTitle;

    bool ok() const { return error.isEmpty(); }
};

// The condition of one search field and the (trimmed) search text; a blank text gives
// no condition, so the whole list shows.
SearchCondition fieldCondition(const Dialect &dialect, const SearchField &field, const QString &value, bool exact);
// The master-data search bar: the field chosen by its caption from the page's list.
SearchCondition fieldCondition(const Dialect &dialect, const SearchFields &fields, const QString &caption,
                               const QString &value, bool exact);

// What a document list shows: period, optional field search and audit state.
struct DocumentSearch
{
    Period period;
    SearchField field; // no column: no field search
    QString value;
    bool exact = false;
    BillState state = BillState::All;

    // The state of a page that opens or refreshes: this month, every bill.
    static DocumentSearch fresh(const QDate &today);
};

// Condition of a document list on its date and audit-flag columns.
SearchCondition documentCondition(const Dialect &dialect, const DocumentSearch &search,
                                  const QString &dateColumn = QStringLiteral("dDate"),
                                  const QString &stateColumn = QStringLiteral("IsSH"));
