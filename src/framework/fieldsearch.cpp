/*
 * Turns what the user chose and typed in a search bar into a Condition or an error message.
 * fieldCondition finds the field by caption and builds a part by its kind. documentCondition puts
 * the document period first, then the field part, then the audit state, so bound values follow
 * that order. A blank value gives no condition and no error.
 */
#include "fieldsearch.h"

#include "common.h"
#include "money.h"

// A caption containing 日期 makes a Date field; any other caption makes a Text field.
SearchField::SearchField(const QString &caption, const QString &column)
    : SearchField(caption, column, caption.contains(QStringLiteral("日期")) ? FieldKind::Date : FieldKind::Text)
{
}

SearchField::SearchField(const QString &caption, const QString &column, FieldKind kind)
    : caption(caption), column(column), kind(kind)
{
}

const SearchField *findSearchField(const SearchFields &fields, const QString &caption)
{
    // Only an exact caption match counts; of equal captions, the first wins.
    if (caption.trimmed().isEmpty())
        return nullptr;
    for (const SearchField &f : fields) {
        if (f.caption == caption)
            return &f;
    }
    return nullptr;
}

SearchCondition fieldCondition(const Dialect &dialect, const SearchField &field, const QString &value, bool exact)
{
    SearchCondition out;
    const QString text = value.trimmed();
    if (text.isEmpty())
        return out;
    switch (field.kind) {
    case FieldKind::Date:
        if (!IsValidDate(text)) {
            out.error = SearchMessages::BadDate;
            out.errorTitle = SearchMessages::BadDateTitle;
            return out;
        }
        {
            // The single day becomes a range from its start up to the start of the next day.
            const QDate day = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
            out.condition.dateRange(dialect, field.column, day, day);
        }
        break;
    case FieldKind::Number: {
        bool ok = false;
        const Money amount = Money::fromString(text, &ok);
        // A number that does not parse becomes 1 = 0, an empty result rather than an error
        // message.
        if (ok)
            out.condition.equalsAmount(dialect, field.column, QVariant::fromValue(amount));
        else
            out.condition.andWhere(QStringLiteral("1 = 0"));
        break;
    }
    case FieldKind::Text:
        if (exact)
            out.condition.equalsText(field.column, text);
        else
            out.condition.contains(dialect, field.column, text);
        break;
    }
    return out;
}

SearchCondition fieldCondition(const Dialect &dialect, const SearchFields &fields, const QString &caption,
                               const QString &value, bool exact)
{
    const SearchField *field = findSearchField(fields, caption);
    if (!field) {
        SearchCondition out;
        out.error = SearchMessages::ChooseField;
        out.errorTitle = SearchMessages::ChooseFieldTitle;
        return out;
    }
    return fieldCondition(dialect, *field, value, exact);
}

DocumentSearch DocumentSearch::fresh(const QDate &today)
{
    DocumentSearch s;
    s.period = Periods::monthOf(today);
    return s;
}

SearchCondition documentCondition(const Dialect &dialect, const DocumentSearch &search, const QString &dateColumn,
                                  const QString &stateColumn)
{
    SearchCondition out;
    out.condition.dateRange(dialect, dateColumn, search.period.begin, search.period.end);
    // Without a chosen field only period and state remain; a field error is returned alone,
    // dropping the date condition built so far.
    if (!search.field.column.isEmpty()) {
        const SearchCondition field = fieldCondition(dialect, search.field, search.value, search.exact);
        if (!field.ok())
            return field;
        out.condition.andWhere(field.condition);
    }
    out.condition.billState(dialect, stateColumn, search.state);
    return out;
}
