/*
 * Defines four test pages, each built on one of the page bases and set up entirely in its
 * constructor: columns, list query, default order and, where needed, key fields, search fields,
 * summed columns and a detail grid. Each overridden record action only increments a public
 * counter, so a test can press the base's buttons and check which action ran without any real
 * editor opening. SalesPage takes a fixed date that its today() override returns in place of the
 * clock. DailySalesPage opens empty on refresh and fills only when its count button runs a
 * date-range query.
 */
#pragma once

// Small list pages built on the bases the way the real pages are: a table of columns
// and a query, plus counters for the operations a test drives.

#include "tfrmbasebaseinfoleftmanager.h"
#include "tfrmbasedataleftmanager.h"
#include "tfrmbasequerymanager.h"

#include <QPushButton>

// Sizes: the plain master-data list.
class SizePage : public TfrmBaseBaseInfoNotLeftManager
{
public:
    // iID is named as the key field and is selected by the query, although no column shows it.
    explicit SizePage(Tdm &dm, QWidget *parent = nullptr)
        : TfrmBaseBaseInfoNotLeftManager(dm, QStringLiteral("frmSize"), QStringLiteral("尺码资料"), parent)
    {
        setColumns(
            { { "SizeCode", "尺码编号", ColumnKind::Text, 120 }, { "SizeName", "尺码名称", ColumnKind::Text, 160 } });
        setKeyFields({ "iID" });
        setListQuery(QStringLiteral("SELECT iID, SizeCode, SizeName FROM ZlSize"));
        setDefaultOrder(QStringLiteral("SizeCode"));
    }
    // Counters start at zero for each page; the overrides below only count calls, replacing
    // whatever the base would do for these actions.
    int adds = 0, edits = 0, views = 0;
    void AddRecord() override { ++adds; }
    void EditRecord() override { ++edits; }
    void ViewRecord() override { ++views; }
};

// Customers and suppliers: class tree and search bar.
class CustomPage : public TfrmBaseBaseInfoLeftManager
{
public:
    explicit CustomPage(Tdm &dm, QWidget *parent = nullptr)
        : TfrmBaseBaseInfoLeftManager(dm, QStringLiteral("frmZlCustom"), QStringLiteral("客户/供应商资料"), parent)
    {
        // Entries without a kind or width take the column type's defaults; the sum list further
        // down names its columns by caption, so those captions must match these exactly.
        setColumns({ { "CusCode", "客户编号" }, { "CusName", "客户名称", ColumnKind::Text, 160 },
            { "CusMan", "联系人" }, { "CusType", "类型" }, { "YsMoney", "应收金额", ColumnKind::Money },
            { "YfMoney", "应付金额", ColumnKind::Money }, { "InputDate", "录入日期", ColumnKind::Date } });
        setListQuery(
            QStringLiteral("SELECT CusCode, CusName, CusMan, CusType, YsMoney, YfMoney, InputDate FROM ZlCustom"));
        setDefaultOrder(QStringLiteral("CusCode"));
        setSearchFields({ { "客户编号", "CusCode" }, { "客户名称", "CusName" }, { "录入日期", "InputDate" } });
        DBGridEhSum(QStringLiteral("应收金额,应付金额"));
    }
    int edits = 0;
    void EditRecord() override { ++edits; }
};

// Sales documents with their lines.
class SalesPage : public TfrmBaseDataLeftManager
{
public:
    // The date is stored so that today() returns it, which lets a test fix the result of anything
    // the base derives from today's date.
    SalesPage(Tdm &dm, const QDate &today, QWidget *parent = nullptr)
        : TfrmBaseDataLeftManager(dm, QStringLiteral("frmSXCH"), QStringLiteral("销售出货单"), parent)
        , m_today(today)
    {
        setColumns({ { "BillCode", "单据编号", ColumnKind::Text, 150 }, { "dDate", "单据日期", ColumnKind::Date },
            { "TheUnit", "客户名称", ColumnKind::Text, 140 }, { "BillMoney", "单据金额", ColumnKind::Money },
            { "NotGetMoney", "优惠金额", ColumnKind::Money }, { "YMoney", "本单应收", ColumnKind::Money },
            { "GetedMoney", "已收金额", ColumnKind::Money }, { "NoPay", "未收金额", ColumnKind::Money },
            { "BillQty", "单据数量", ColumnKind::Count }, { "IsSH", "审核", ColumnKind::Bool },
            { "SxNote", "备注", ColumnKind::Text, 160 } });
        // YMoney and NoPay are computed columns: their SQL expressions come from CaleFieldSql and
        // are aliased to the field names used in setColumns, so the aliases and the column fields
        // must stay equal.
        setListQuery(
            QStringLiteral("SELECT BillCode, dDate, TheUnit, BillMoney, NotGetMoney, %1 AS YMoney, GetedMoney, "
                           "%2 AS NoPay, BillQty, IsSH, SxNote FROM SXCH")
                .arg(CaleFieldSql::YMoney(), CaleFieldSql::NoPay()));
        setDefaultOrder(QStringLiteral("BillCode"));
        // Six captions, comma separated, each matching a column caption above; the Bool and Text
        // columns are left out of the sums.
        DBGridEhSum(QStringLiteral("单据金额,优惠金额,本单应收,已收金额,未收金额,单据数量"));
        setSearchFields(
            { { "单据编号", "BillCode" }, { "客户名称", "TheUnit" }, { "备注", "SxNote" }, { "单据日期", "dDate" } });
        // The detail grid gets its own columns and a query over SXCH_2 with no WHERE; the two
        // BillCode arguments name the field shared by SXCH and SXCH_2, and SH, the line-number
        // column, is passed last.
        setDetail({ { "SH", "序号", ColumnKind::Integer, 50 }, { "SpCode", "货号" }, { "SpName", "品名" },
                      { "SpColor", "颜色" }, { "SpSize", "尺码" }, { "SpQty", "数量", ColumnKind::Count },
                      { "SpPrice", "单价", ColumnKind::Price }, { "SpMoney", "金额", ColumnKind::Money } },
            QStringLiteral("SELECT SH, SpCode, SpName, SpColor, SpSize, SpQty, SpPrice, SpMoney FROM SXCH_2"),
            QStringLiteral("BillCode"), QStringLiteral("BillCode"), QStringLiteral("SH"));
    }
    // ConfirRecord is the action counted as audits.
    int views = 0, audits = 0;
    void ViewRecord() override { ++views; }
    void ConfirRecord() override { ++audits; }

protected:
    QDate today() const override { return m_today; }

private:
    QDate m_today;
};

// Sales by day over a date range, run by "生成报表".
class DailySalesPage : public TfrmBaseQueryLeftManager
{
public:
    explicit DailySalesPage(Tdm &dm, QWidget *parent = nullptr)
        : TfrmBaseQueryLeftManager(dm, QStringLiteral("frmDaySale"), QStringLiteral("销售日报"), parent)
    {
        setColumns({ { "BillCode", "单据编号", ColumnKind::Text, 150 }, { "dDate", "单据日期", ColumnKind::Date },
            { "BillMoney", "单据金额", ColumnKind::Money } });
        setListQuery(QStringLiteral("SELECT BillCode, dDate, BillMoney FROM SXCH"));
        setDefaultOrder(QStringLiteral("BillCode"));
        DBGridEhSum(QStringLiteral("单据金额"));
        // The report stays empty until btnCount is clicked; the click then opens the list through
        // guarded, restricted by periodCondition on dDate.
        QObject::connect(btnCount, &QPushButton::clicked, this,
            [this] { guarded([this] { openList(periodCondition(QStringLiteral("dDate"))); }); });
    }
    int views = 0, prints = 0;
    void ViewRecord() override { ++views; }
    void PrintRecord() override { ++prints; }
    // Opens empty, as a report does before its inputs are given.
    void RefreshRecord() override { openList(Condition().andWhere(QStringLiteral("1 = 0"))); }
};
