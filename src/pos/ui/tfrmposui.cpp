/*
 * Builds the register window's layout from top to bottom: a title row with a mode label, read-only
 * header boxes, the scan row with the large total, then the sale grid. The grid is over m_model,
 * which must already exist, and has a one-row footer that follows its column widths and horizontal
 * scroll. Beside the grid sits a column of function buttons, each calling a TfrmPos member, and
 * below it a status bar whose clock a one-second timer updates. Last, it connects the customer and
 * cashier choosers and the warehouse box, installs this widget's event filter on the scan box and
 * the grid, and loads the warehouses.
 */
#include "tfrmpos.h"

#include "posticketmodel.h"
#include "tdm.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The register's controls and their places: header, scan row, the sale grid with its
// footer, the function keys and the status bar.

namespace {

// Takes the font by value and returns the changed copy, so the caller's font is untouched.
QFont sized(QFont f, int points, bool bold = false)
{
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Header boxes are read-only and take no focus, so Tab and typing never land in them. They are
// filled only by code.
QLineEdit *headerBox(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

void TfrmPos::buildUi()
{
    auto *root = new QVBoxLayout(this);
    // Leaves no bottom margin, so the status bar sits flush with the window's lower edge.
    root->setContentsMargins(6, 6, 6, 0);

    auto *title = new QLabel(QStringLiteral("前台收银"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    title->setFont(sized(font(), 20, true));
    title->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    lblMode = new QLabel(this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblMode->setFont(sized(font(), 12, true));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addSpacing(20);
    titleRow->addWidget(lblMode);
    titleRow->addStretch();
    root->addLayout(titleRow);

    // Header: number, date, customer, cashier, warehouse.
    auto *head = new QGridLayout;
    edtCode = headerBox(QStringLiteral("edtCode"), this);
    dDate = headerBox(QStringLiteral("dDate"), this);
    edtCustom = headerBox(QStringLiteral("edtCustom"), this);
    edtMan = headerBox(QStringLiteral("edtMan"), this);
    // Both chooser buttons take no focus, so clicking them leaves focus where it was.
    btnCustom = new QPushButton(QStringLiteral("…"), this);
    btnCustom->setObjectName(QStringLiteral("btnCustom"));
    btnMan = new QPushButton(QStringLiteral("…"), this);
    btnMan->setObjectName(QStringLiteral("btnMan"));
    for (QPushButton *b : {btnCustom, btnMan}) {
        b->setFixedWidth(30);
        b->setFocusPolicy(Qt::NoFocus);
    }
    cbbStock = new QComboBox(this);
    cbbStock->setObjectName(QStringLiteral("cbbStock"));
    cbbStock->setEditable(false);
    cbbStock->setMinimumWidth(160);
    edtCode->setMinimumWidth(170);
    dDate->setMinimumWidth(100);
    edtCustom->setMinimumWidth(160);
    edtMan->setMinimumWidth(90);
    // The warehouse box also takes no focus. A mouse choice still emits textActivated.
    cbbStock->setFocusPolicy(Qt::NoFocus);
    // Puts an edit and its button in one widget, 2 pixels apart, so both share a single grid cell.
    const auto withButton = [this](QLineEdit *e, QPushButton *b) {
        auto *w = new QWidget(this);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(e);
        l->addWidget(b);
        return w;
    };
    head->addWidget(new QLabel(QStringLiteral("单据编号"), this), 0, 0);
    head->addWidget(edtCode, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("销售日期"), this), 0, 2);
    head->addWidget(dDate, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("顾客"), this), 0, 4);
    head->addWidget(withButton(edtCustom, btnCustom), 0, 5);
    head->addWidget(new QLabel(QStringLiteral("收银员"), this), 0, 6);
    head->addWidget(withButton(edtMan, btnMan), 0, 7);
    head->addWidget(new QLabel(QStringLiteral("出库仓"), this), 0, 8);
    head->addWidget(cbbStock, 0, 9);
    // Spare width goes to the code, customer, cashier and warehouse columns in the ratio 2:3:2:2.
    // The label columns get none.
    head->setColumnStretch(1, 2);
    head->setColumnStretch(5, 3);
    head->setColumnStretch(7, 2);
    head->setColumnStretch(9, 2);
    root->addLayout(head);

    // Scan box, the change of the last sale and the big total.
    auto *scanRow = new QHBoxLayout;
    auto *scanLabel = new QLabel(QStringLiteral("条码/编码"), this);
    scanLabel->setFont(sized(font(), 14, true));
    edtSN = new QLineEdit(this);
    edtSN->setObjectName(QStringLiteral("edtSN"));
    edtSN->setFont(sized(font(), 18));
    edtSN->setMinimumHeight(44);
    edtSN->setMinimumWidth(320);
    edtSN->setPlaceholderText(QStringLiteral("扫描条码或输入商品编码、名称后按回车"));
    lblChange = new QLabel(this);
    lblChange->setObjectName(QStringLiteral("lblChange"));
    lblChange->setFont(sized(font(), 20, true));
    lblChange->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto *totalLabel = new QLabel(QStringLiteral("应收合计"), this);
    totalLabel->setFont(sized(font(), 16, true));
    // The total box is also a header box, so it is read-only and cannot take focus.
    edtYsMoney = headerBox(QStringLiteral("edtYsMoney"), this);
    edtYsMoney->setFont(sized(font(), 30, true));
    edtYsMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtYsMoney->setMinimumWidth(260);
    edtYsMoney->setMinimumHeight(60);
    edtYsMoney->setStyleSheet(QStringLiteral("color: #c00000; background: #fffbe6;"));
    scanRow->addWidget(scanLabel);
    // The scan box, change label and total share spare width 4:1:2.
    scanRow->addWidget(edtSN, 4);
    scanRow->addSpacing(12);
    scanRow->addWidget(lblChange, 1);
    scanRow->addWidget(totalLabel);
    scanRow->addWidget(edtYsMoney, 2);
    root->addLayout(scanRow);

    // The sale grid with its footer, the function keys at the right.
    DBGRID = new QTableView(this);
    DBGRID->setObjectName(QStringLiteral("DBGRID"));
    DBGRID->setModel(m_model);
    DBGRID->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGRID->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGRID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGRID->setAlternatingRowColors(true);
    DBGRID->setFont(sized(font(), 12));
    DBGRID->verticalHeader()->setDefaultSectionSize(30);
    // The twelve widths are applied by column index. Any column past the twelfth keeps Qt's
    // default width.
    const QList<int> widths{130, 200, 80, 60, 60, 140, 45, 70, 80, 50, 80, 100};
    for (int c = 0; c < widths.size(); ++c)
        DBGRID->setColumnWidth(c, widths.at(c));
    // The footer is a one-row table with as many columns as the ticket model. It has no column
    // header, selection or scroll bars, and a fixed height of 32 for its 28-pixel row.
    gridFooter = new QTableWidget(1, PosTicketModel::ColumnCount, this);
    gridFooter->setObjectName(QStringLiteral("gridFooter"));
    gridFooter->horizontalHeader()->hide();
    // A one-space row label makes the footer's vertical header exist, so it can take the same
    // 40-pixel width as the grid's row numbers.
    gridFooter->setVerticalHeaderLabels({QStringLiteral(" ")});
    gridFooter->setFocusPolicy(Qt::NoFocus);
    gridFooter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridFooter->setSelectionMode(QAbstractItemView::NoSelection);
    gridFooter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridFooter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridFooter->setFont(sized(font(), 12, true));
    gridFooter->verticalHeader()->setDefaultSectionSize(28);
    gridFooter->setFixedHeight(32);
    // Row numbers and the footer's caption cell share one width, so the sums stand
    // under their columns.
    DBGRID->verticalHeader()->setFixedWidth(40);
    gridFooter->verticalHeader()->setFixedWidth(40);
    gridFooter->setStyleSheet(QStringLiteral("background: #eef3fa;"));
    // The footer's columns follow the grid's.
    connect(DBGRID->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int c, int, int w) { gridFooter->setColumnWidth(c, w); });
    // Scrolling is synced one way, from grid to footer. The footer's hidden scroll bar still takes
    // the value and shifts its cells.
    connect(DBGRID->horizontalScrollBar(), &QScrollBar::valueChanged, gridFooter->horizontalScrollBar(), &QScrollBar::setValue);
    for (int c = 0; c < widths.size(); ++c)
        gridFooter->setColumnWidth(c, widths.at(c));

    auto *gridSide = new QVBoxLayout;
    gridSide->setSpacing(0);
    gridSide->addWidget(DBGRID);
    gridSide->addWidget(gridFooter);

    auto *keys = new QVBoxLayout;
    // action is a pointer to a TfrmPos member function, called on this. Buttons take no focus, so
    // a click does not pull focus from the scan box or the grid. The F-key text is only a caption,
    // because this code connects clicks alone.
    const auto key = [this, keys](const char *name, const char *caption, auto action) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(170, 40);
        b->setFont(sized(font(), 12));
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        keys->addWidget(b);
        return b;
    };
    btnSuspend = key("btnSuspend", "挂起单据    F1", &TfrmPos::suspendBill);
    btnGetBill = key("btnGetBill", "取得单据    F2", &TfrmPos::recallBill);
    btnModQty = key("btnModQty", "更改数量    F5", &TfrmPos::changeQty);
    btnModPrice = key("btnModPrice", "更改价格    F6", &TfrmPos::changePrice);
    btnClear = key("btnClear", "全部清空    F7", &TfrmPos::clearAll);
    btnRePrint = key("btnRePrint", "重打小票    F8", &TfrmPos::reprint);
    btnDesign = key("btnDesign", "设计小票    F9", &TfrmPos::designReceipt);
    btnSettle = key("btnSettle", "结帐  F10", &TfrmPos::settle);
    btnDrawer = key("btnDrawer", "弹出钱箱   F11", &TfrmPos::openDrawer);
    btnSysSet = key("btnSysSet", "系统设置   F12", &TfrmPos::systemSettings);
    btnDelete = key("btnDelete", "删 除 行Delete", &TfrmPos::deleteLine);
    // Settle is made taller, bolder and green to stand apart from the other keys.
    btnSettle->setMinimumHeight(56);
    btnSettle->setFont(sized(font(), 14, true));
    btnSettle->setStyleSheet(QStringLiteral("background: #2e7d32; color: white;"));
    // The stretch pushes all keys to the top of the column.
    keys->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addLayout(gridSide, 1);
    middle->addLayout(keys);
    // Stretch 1 gives the grid row all spare vertical space.
    root->addLayout(middle, 1);

    // Status bar: 系统日期, the date, 操作员, the operator, 现在时间, the clock.
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // The date panel is fixed when the window is built, while the clock label is the only part
    // that updates. The operator is CurrentUser().name.
    const QStringList panels{QStringLiteral("系统日期"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                             QStringLiteral("操作员"), CurrentUser().name, QStringLiteral("现在时间")};
    for (const QString &p : panels) {
        auto *l = new QLabel(p, status);
        l->setMinimumWidth(90);
        status->addWidget(l);
    }
    lblClock = new QLabel(status);
    lblClock->setObjectName(QStringLiteral("lblClock"));
    // The clock takes the remaining width of the status bar.
    status->addWidget(lblClock, 1);
    root->addWidget(status);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    const auto tick = [this] {
        lblClock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    };
    connect(Timer1, &QTimer::timeout, this, tick);
    // The first tick runs at once, so the clock is not blank for the first second.
    tick();
    Timer1->start(1000);

    connect(btnCustom, &QPushButton::clicked, this, &TfrmPos::chooseCustomer);
    connect(btnMan, &QPushButton::clicked, this, &TfrmPos::chooseCashier);
    connect(cbbStock, &QComboBox::textActivated, this, &TfrmPos::warehouseChosen);
    // A double-click anywhere in the grid calls changeQty. The clicked index is ignored.
    connect(DBGRID, &QTableView::doubleClicked, this, [this] { changeQty(); });
    // Key and other events of the scan box and the grid pass through this widget's eventFilter
    // first.
    edtSN->installEventFilter(this);
    DBGRID->installEventFilter(this);
    // Warehouses load last, when the combo box and its connection already exist.
    loadWarehouses();
}

