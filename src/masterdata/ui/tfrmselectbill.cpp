/*
 * Lists a partner's bills still open for settlement and lets the user confirm one or more of them.
 * The constructor builds a date filter bar, disabled until "过滤" is checked, and a read-only table
 * over a PickerRows model whose columns come from Pickers::openBillColumns. The first show runs a
 * search and restores the column layout. Each search refills m_bills and the model in the same
 * order, so a row's source index in the model is its position in m_bills. Confirming maps the
 * selected view rows back through that index into m_selected and accepts; done saves the layout.
 */
#include "tfrmselectbill.h"

#include "lterror.h"
#include "tdm.h"
#include "tfrmselectrows.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmSelectBill::TfrmSelectBill(Tdm &dm, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
    , m_rows(new PickerRows(this))
{
    setObjectName(QStringLiteral("frmSelectBill"));
    setWindowTitle(QStringLiteral("单据选择"));
    resize(1040, 480);

    btnCheck = new QCheckBox(QStringLiteral("过滤"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    const QDate today = QDate::currentDate();
    const auto makeDate = [this](const QString &name, const QDate &day) {
        auto *d = new QDateEdit(day, this);
        d->setObjectName(name);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        // Dates start disabled; toggling btnCheck enables or disables both together.
        d->setEnabled(false);
        d->setMinimumWidth(120);
        return d;
    };
    // The default range is the current month, from day 1 to its last day (for a 30-day month, day
    // 1 to day 30).
    dDate1 = makeDate(QStringLiteral("dDate1"), QDate(today.year(), today.month(), 1));
    dDate2 = makeDate(QStringLiteral("dDate2"), QDate(today.year(), today.month(), today.daysInMonth()));
    btnSearch = new QPushButton(QStringLiteral("搜索(&F)"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    btnSelect = new QPushButton(QStringLiteral("确认选择"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(btnCheck);
    auto *from = new QLabel(QStringLiteral("开始日期"), this);
    from->setBuddy(dDate1);
    bar->addWidget(from);
    bar->addWidget(dDate1);
    auto *to = new QLabel(QStringLiteral("结束日期"), this);
    to->setBuddy(dDate2);
    bar->addWidget(to);
    bar->addWidget(dDate2);
    bar->addWidget(btnSearch);
    bar->addStretch();
    bar->addWidget(btnSelect);

    GridColumns columns;
    // The caption is both field and title of each column: "业务日期" is a date, captions ending in
    // "金额" and "应收应付" are money, and "单据编号" and "往来单位" get width 130 against 80 for the rest.
    for (const QString &caption : Pickers::openBillColumns()) {
        GridColumn c(caption, caption);
        if (caption == QStringLiteral("业务日期"))
            c.kind = ColumnKind::Date;
        else if (caption.endsWith(QStringLiteral("金额")) || caption == QStringLiteral("应收应付"))
            c.kind = ColumnKind::Money;
        c.width = caption == QStringLiteral("单据编号") || caption == QStringLiteral("往来单位") ? 130 : 80;
        columns << c;
    }
    m_rows->setColumns(columns);
    m_rows->setMasks(DisplayMasks::of(dm.settings()));
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(m_rows);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets the user confirm several bills at once with Ctrl or Shift.
    DBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setAlternatingRowColors(true);
    DBGrid->verticalHeader()->hide();
    DBGrid->verticalHeader()->setDefaultSectionSize(25);
    DBGrid->horizontalHeader()->setSectionsMovable(true);
    DBGrid->horizontalHeader()->setHighlightSections(false);
    // Widths are applied by model column, which matches the position of the caption in
    // openBillColumns.
    for (int c = 0; c < columns.size(); ++c)
        DBGrid->setColumnWidth(c, columns[c].width);
    sortOnTitleClick(DBGrid);

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addWidget(DBGrid, 1);

    connect(btnCheck, &QCheckBox::toggled, this, [this](bool on) {
        dDate1->setEnabled(on);
        dDate2->setEnabled(on);
    });
    connect(btnSearch, &QPushButton::clicked, this, &TfrmSelectBill::btnSearchClick);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmSelectBill::btnSelectClick);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TfrmSelectBill::btnSelectClick);
    DBGrid->installEventFilter(this);
}

void TfrmSelectBill::showEvent(QShowEvent *event)
{
    TfrmBaseDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    btnSearchClick();
    // Uses the same field list and key as done, so the saved layout matches the columns by
    // caption.
    ViewLayout::restore(DBGrid, Pickers::openBillColumns(), m_dm.settings().appPath, objectName());
}

void TfrmSelectBill::btnSearchClick()
{
    std::optional<std::pair<QDate, QDate>> days;
    // Only a checked filter passes a date range; otherwise openBills gets none.
    if (btnCheck->isChecked())
        days = std::make_pair(dDate1->date(), dDate2->date());
    // Both lists are emptied before the query, so after an error the grid shows no rows and
    // m_bills stays empty.
    m_rows->clearRows();
    m_bills.clear();
    try {
        m_bills = Pickers::openBills(m_dm, FType, FCode, days);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
    QList<QVariantList> rows;
    for (const Pickers::OpenBill &b : m_bills) {
        // Amounts as exact decimal text, which the grid formats and sorts as numbers.
        rows << QVariantList { b.billCode, b.dDate, b.unitCode, b.theUnit, b.man, b.billMoney.toString(),
            b.notGetMoney.toString(), b.due.toString(), b.geted.toString(), b.open.toString(), b.note };
    }
    m_rows->setRows(rows);
}

void TfrmSelectBill::btnSelectClick()
{
    // With no listed bills the dialog stays open and nothing is selected.
    if (m_rows->rowCount() == 0) {
        ShowInfo(QStringLiteral("当前没有业务单据信息。"));
        return;
    }
    m_selected.clear();
    for (const QModelIndex &i : DBGrid->selectionModel()->selectedRows()) {
        // The view's rows follow the model's sorted order; sourceIndex maps each back to its place
        // in m_bills, and an invalid row gives -1 and is skipped.
        const int source = m_rows->sourceIndex(i.row());
        if (source >= 0)
            m_selected << m_bills[source];
    }
    // Accepts even when no row is selected, leaving selectedBills empty.
    accept();
}

void TfrmSelectBill::done(int result)
{
    ViewLayout::save(DBGrid, Pickers::openBillColumns(), m_dm.settings().appPath, objectName());
    TfrmBaseDialog::done(result);
}

bool TfrmSelectBill::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the grid confirms the selection and is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSelectClick();
            return true;
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}
