#pragma once

#include "detailreports.h"
#include "tfrmbasequerymanager.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QToolButton;

// One document detail report of the 报表 menu (销售出库明细报表 ...): the kind's lines
// between two dates with its filters and audit state; 查看 opens the current row's
// document read-only, 打印 prints the rows with the period.
class TfrmDetailReport : public TfrmBaseQueryLeftManager
{
    Q_OBJECT
public:
    TfrmDetailReport(Tdm &dm, const DetailReports::Kind &kind, QWidget *parent = nullptr);

    const DetailReports::Kind &kind() const { return m_kind; }

    void RefreshRecord() override;
    void ViewRecord() override;
    void PrintRecord() override;
    DetailReports::Filter filter() const;

    // A filter's check box and drop-down; nullptr when the kind does not offer it.
    QCheckBox *check(DetailReports::FilterField field) const;
    QComboBox *combo(DetailReports::FilterField field) const;
    // The picker of a filter (partner, employee or goods) fills its drop-down.
    void pick(DetailReports::FilterField field);

    // nullptr when the kind has no state choice.
    QRadioButton *rbAudited = nullptr, *rbNotAudited = nullptr, *rbAll = nullptr;

protected:
    void loadList() override;

private:
    struct Row
    {
        QCheckBox *check = nullptr;
        QComboBox *combo = nullptr;
        QToolButton *picker = nullptr;
    };
    void addFilters();
    void addStateChoice();
    bool isEmptyList() const;

    const DetailReports::Kind &m_kind;
    QMap<DetailReports::FilterField, Row> m_rows;
};
