#pragma once

#include "tfrmbasemanager.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;

// Report and query page: view, refresh, export and print of a computed list.
class TfrmBaseQueryManager : public TfrmBaseManager
{
    Q_OBJECT
public:
    TfrmBaseQueryManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // Runs the report again with the page's current inputs.
    virtual void RefreshRecord();

    QToolButton *btnView, *btnRefresh, *btnExcel, *btnPrint, *btnClose, *btnSet;

public slots:
    void btnViewClick();
    void btnExcelQueryClick();
    void btnPrintClick();
    void DBGridDblClick();

protected:
    void loadList() override;

private:
    // The report has rows to act on; otherwise the warning `message`.
    bool hasRows(const QString &message) const;
};

// The plain report page.
class TfrmBaseQueryNotLeftManager : public TfrmBaseQueryManager
{
    Q_OBJECT
public:
    using TfrmBaseQueryManager::TfrmBaseQueryManager;
};

// Report page with a date range at the left; each report binds "生成报表" itself.
class TfrmBaseQueryLeftManager : public TfrmBaseQueryManager
{
    Q_OBJECT
public:
    TfrmBaseQueryLeftManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    QTabWidget *pgLeft;
    QWidget *tsLeft;
    QLabel *Label1;
    QDateEdit *dDate1;
    QLabel *Label2;
    QDateEdit *dDate2;
    QPushButton *btnCount;
    QSplitter *Splitter1;

protected:
    // Whole days from dDate1 to dDate2 on `column`.
    Condition periodCondition(const QString &column) const;
};
