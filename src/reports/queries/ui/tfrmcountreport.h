#pragma once

#include "condition.h"
#include "countreports.h"
#include "tfrmbasequerymanager.h"

class QComboBox;
class QRadioButton;

// The document statistics pages (采购入库单统计报表 and its seven siblings): one kind
// of document totalled over a period per partner, handler or goods variant. One
// class serves the eight; the kinds table gives each its name, texts and query.
class TfrmCountReport : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    TfrmCountReport(Tdm &dm, const CountReports::Kind &kind, QWidget *parent = nullptr);

    void RefreshRecord() override;
    void PrintRecord() override;

    const CountReports::Kind &kind() const { return m_kind; }
    BillState state() const;
    // The grouping of the rows on screen; -1 before the first successful run.
    int shownGrouping() const { return m_shown.grouping; }

    QComboBox *cbbType;
    QRadioButton *rbAudited, *rbNotAudited, *rbAll;

protected:
    void loadList() override;

private:
    // What the rows on screen were made of: a print follows them, not the inputs
    // changed since.
    struct Run
    {
        int grouping = -1;
        BillState state = BillState::Audited;
        QDate from, to;
    };

    const CountReports::Kind &m_kind;
    Run m_shown;
};
