#pragma once

#include "fieldcombobox.h"
#include "fieldsearch.h"
#include "tfrmbasedatamanager.h"

class LtGrid;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QSplitter;
class QTabWidget;

// Document list with the period and search panel at the left and, under the list,
// the lines of the selected document.
//
// A page declares its list (columns, query, sums), its search fields and its lines;
// the base keeps the search state (TSearchObj) and runs the search on every change.
class TfrmBaseDataLeftManager : public TfrmBaseDataManager, public FieldSearchBar
{
    Q_OBJECT
public:
    TfrmBaseDataLeftManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // Fills cbbField (already cleared): by default one item per declared search field.
    virtual void FillComboBoxField();
    // Reopens the list for the period, field search and audit state of `search`, then
    // the lines. A search that cannot run (a date field with a non-date) shows its
    // message, keeps the list and the state as they were and gives false.
    virtual bool SearchRecord(const DocumentSearch &search);
    // A fresh search state (this month, no field, every state), under the busy window.
    void RefreshRecord() override;

    const DocumentSearch &searchState() const { return m_search; }

    QTabWidget *pgLeft;
    QWidget *stLeft;
    QListWidget *lsbYear;
    QListWidget *lsbMonth;
    QGroupBox *RadioGroup1;
    QRadioButton *btnShed;
    QRadioButton *btnNotSh;
    QRadioButton *btnAll;
    QSplitter *Splitter1;
    QSplitter *SplitterDetail;
    LtGrid *DBGridDetail;

public slots:
    void lsbYearClick(const QString &item);
    void lsbMonthClick(const QString &item);
    void btnSearchClick();
    void btnShedClick();
    void btnNotShClick();
    void btnAllClick();

protected:
    void setSearchFields(const SearchFields &fields) { m_searchFields = fields; }
    // The columns the period and the audit state are searched on.
    void setDocumentColumns(const QString &dateColumn, const QString &stateColumn);
    // The lines grid: `select` (no WHERE) filtered by `linkColumn` = the selected row's
    // `masterField`, in `order`.
    void setDetail(const GridColumns &columns, const QString &select, const QString &linkColumn,
        const QString &masterField, const QString &order = {});
    void refreshDetail();
    // Today, as the period lists count from it.
    virtual QDate today() const;
    void loadList() override;

private:
    void showState();
    bool search(const DocumentSearch &candidate);

    DocumentSearch m_search;
    SearchFields m_searchFields;
    QString m_dateColumn = QStringLiteral("dDate");
    QString m_stateColumn = QStringLiteral("IsSH");
    ListQuery m_detailQuery;
    QString m_detailLink;
    QString m_detailMaster;
    bool m_openingList = false;
};
