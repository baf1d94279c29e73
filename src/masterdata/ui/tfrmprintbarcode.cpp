/*
 * Collects goods rows into an editable grid and prints them as barcode labels. Rows come from
 * BitBtn3's goods picker or from setRows and appendRows. Only the copies column can be edited, and
 * the exact prices are kept on the row's items. On print, labelRows turns the grid back into label
 * rows and Labels::expand makes the labels. Each barcode is checked once against the chosen
 * layout, and m_printer then receives the layout kind and a dataset.
 */
#include "tfrmprintbarcode.h"

#include "labelcheck.h"
#include "lterror.h"
#include "reportdataset.h"
#include "tdm.h"
#include "tfrmmutilinput.h"
#include "tfrmreport.h"
#include "tfrmselectrows.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

QString LabelMessages::tooLongCodes(const QStringList &codes)
{
    // At most 10 codes are listed. For example, 13 codes give 10 lines and then one line with the
    // total of 13.
    constexpr int Shown = 10;
    QStringList lines = codes.mid(0, Shown);
    if (codes.size() > Shown)
        lines << QStringLiteral("……（共%1个）").arg(codes.size());
    return QStringLiteral("以下条码太长，在此标签上无法被扫描枪识读：\n%1\n\n"
                          "请换用较宽的标签或较短的条码。仍要打印吗？")
        .arg(lines.join(QLatin1Char('\n')));
}

const QList<LabelLayout> &labelLayouts()
{
    // The combo lists these captions in this order, and layoutKind maps the chosen caption back to
    // its kind.
    static const QList<LabelLayout> layouts{
        {QStringLiteral("按条码方式打印"), btBarCodeBySn},
        {QStringLiteral("按条码+名称方式打印"), btBarCodeBySnName},
        {QStringLiteral("按条码+尺码方式打印"), btBarCodeBySnSize},
        {QStringLiteral("按条码+名称+单价方式打印"), btBarCodeBySnNamePrice},
        {QStringLiteral("按条码+名称+尺码+单价方式打印"), btBarCodeBySnNameSizePrice},
        {QStringLiteral("标准标签打印"), btBarCode},
    };
    return layouts;
}

namespace {

const QStringList &gridFields()
{
    // The field names follow the grid's column order and key the grid layout that is saved and
    // restored.
    static const QStringList fields{QStringLiteral("SpCode"),     QStringLiteral("SpName"),     QStringLiteral("SpColor"),
                                    QStringLiteral("SpSize"),     QStringLiteral("SpSn"),       QStringLiteral("SpOutPrice"),
                                    QStringLiteral("SpPosPrice"), QStringLiteral("SpPrintQty")};
    return fields;
}

// The order must match gridFields, the header labels and the text list in appendRows.
enum Column { ColCode, ColName, ColColor, ColSize, ColSn, ColOutPrice, ColPosPrice, ColQty, ColumnCount };

// The row's texts beyond the grid's cells: prices keep their exact values.
constexpr int RowData = Qt::UserRole + 1;

} // namespace

TfrmPrintBarCode::TfrmPrintBarCode(Tdm &dm, QWidget *parent) : TfrmBaseDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmPrintBarCode"));
    setWindowTitle(QStringLiteral("商品条码打印"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(820, 460);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("条码打印方案"), this));
    cbbWay = new QComboBox(this);
    cbbWay->setObjectName(QStringLiteral("cbbWay"));
    for (const LabelLayout &l : labelLayouts())
        cbbWay->addItem(l.caption);
    cbbWay->setCurrentIndex(0);
    cbbWay->setMinimumWidth(230);
    top->addWidget(cbbWay);
    lblHint = new QLabel(QStringLiteral("选择“条码打印方案”来打印不同风格的条码标签。"), this);
    top->addWidget(lblHint);
    top->addStretch();
    auto button = [this, top](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    BitBtn3 = button("BitBtn3", QStringLiteral("添加商品(&A)"));
    BitBtn4 = button("BitBtn4", QStringLiteral("清空表格(&C)"));
    BitBtn1 = button("BitBtn1", QStringLiteral("打印标签(&P)"));
    BitBtn2 = button("BitBtn2", QStringLiteral("关闭(&E)"));

    DBGridEh1 = new QTableWidget(0, ColumnCount, this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setHorizontalHeaderLabels({QStringLiteral("款号款式"), QStringLiteral("商品名称"), QStringLiteral("颜色"),
                                          QStringLiteral("尺码"), QStringLiteral("条形码"), QStringLiteral("出库价"),
                                          QStringLiteral("零售价"), QStringLiteral("打印份数")});
    DBGridEh1->verticalHeader()->setDefaultSectionSize(22);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridEh1->setColumnWidth(ColCode, 72);
    DBGridEh1->setColumnWidth(ColName, 200);
    DBGridEh1->setColumnWidth(ColColor, 70);
    DBGridEh1->setColumnWidth(ColSize, 60);
    DBGridEh1->setColumnWidth(ColSn, 130);
    DBGridEh1->setColumnWidth(ColOutPrice, 70);
    DBGridEh1->setColumnWidth(ColPosPrice, 70);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    // The label lies over the grid's viewport; showEmptyText sizes it and shows it only while the
    // grid has no rows.
    m_empty = new QLabel(QStringLiteral("暂无数据显示"), DBGridEh1->viewport());
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: gray;"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGridEh1);

    connect(BitBtn3, &QPushButton::clicked, this, &TfrmPrintBarCode::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmPrintBarCode::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPrintBarCode::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmPrintBarCode::BitBtn2Click);
    // The default printer shows the labels in a report dialog and passes the same dataset as both
    // of ShowReport's dataset arguments.
    m_printer = [this](TBillType kind, const ReportDataset &labels) {
        TfrmReport report(m_dm, this);
        report.ShowReport(kind, labels, labels);
    };
    ViewLayout::restore(DBGridEh1, gridFields(), m_dm.settings().appPath, objectName());
    showEmptyText();
}

void TfrmPrintBarCode::done(int result)
{
    ViewLayout::save(DBGridEh1, gridFields(), m_dm.settings().appPath, objectName());
    TfrmBaseDialog::done(result);
}

void TfrmPrintBarCode::setRows(const QList<Labels::LabelRow> &rows)
{
    // Clears the grid, then fills it from the given rows.
    DBGridEh1->setRowCount(0);
    appendRows(rows);
}

void TfrmPrintBarCode::appendRows(const QList<Labels::LabelRow> &rows)
{
    const QColor grey(0xE8, 0xE8, 0xE8);
    for (const Labels::LabelRow &r : rows) {
        const int row = DBGridEh1->rowCount();
        DBGridEh1->insertRow(row);
        // Prices are shown rounded to two places; the exact values are stored on the row's items
        // below.
        const QStringList texts{r.spCode, r.spName, r.spColor, r.spSize, r.spSn, r.spOutPrice.toFixed(2),
                                r.spPosPrice.toFixed(2), QString::number(r.spPrintQty)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // Every cell except the copies is read-only and grey, so only the copies can be typed.
            if (c != ColQty) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(grey);
            }
            if (c >= ColOutPrice)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGridEh1->setItem(row, c, item);
        }
        // The exact outgoing price rides on the code cell and the retail price on the name cell;
        // labelRows reads them back from there, not from the rounded text.
        DBGridEh1->item(row, ColCode)->setData(RowData, QVariant::fromValue(r.spOutPrice));
        DBGridEh1->item(row, ColName)->setData(RowData, QVariant::fromValue(r.spPosPrice));
    }
    showEmptyText();
}

int TfrmPrintBarCode::rowCount() const
{
    return DBGridEh1->rowCount();
}

bool TfrmPrintBarCode::labelRows(QList<Labels::LabelRow> &rows, QString *problem) const
{
    rows.clear();
    for (int i = 0; i < DBGridEh1->rowCount(); ++i) {
        // A missing cell reads as an empty string.
        auto text = [this, i](int c) { return DBGridEh1->item(i, c) ? DBGridEh1->item(i, c)->text() : QString(); };
        // The 1-based row number is passed so the parser's message can name the row.
        const Labels::Copies copies = Labels::parseCopies(text(ColQty), i + 1);
        // Stops at the first row with invalid copies. The message is given only if problem is not
        // null, and rows then holds only the rows before it.
        if (!copies.ok()) {
            if (problem)
                *problem = copies.message;
            return false;
        }
        Labels::LabelRow r;
        r.spCode = text(ColCode);
        r.spName = text(ColName);
        r.spColor = text(ColColor);
        r.spSize = text(ColSize);
        r.spSn = text(ColSn);
        r.spOutPrice = DBGridEh1->item(i, ColCode)->data(RowData).value<Money>();
        r.spPosPrice = DBGridEh1->item(i, ColName)->data(RowData).value<Money>();
        r.spPrintQty = copies.value;
        rows << r;
    }
    return true;
}

TBillType TfrmPrintBarCode::layoutKind() const
{
    const QString text = cbbWay->currentText();
    for (const LabelLayout &l : labelLayouts()) {
        if (l.caption == text)
            return l.kind;
    }
    // A caption not found in the table falls back to the first layout.
    return btBarCodeBySn;
}

ReportDataset TfrmPrintBarCode::printDataset(const QList<Labels::LabelRow> &labels)
{
    // The dataset puts SpSN before SpColor, unlike the grid, and each appended row follows this
    // dataset order.
    ReportDataset d(QStringLiteral("cdsPrintBarCode"),
                    {QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpSN"), QStringLiteral("SpColor"),
                     QStringLiteral("SpSize"), QStringLiteral("SpOutPrice"), QStringLiteral("SpPosPrice"),
                     QStringLiteral("SpPrintQty")});
    for (const Labels::LabelRow &r : labels) {
        // The copies are stored as Money, converted from the integer.
        d.appendRow({r.spCode, r.spName, r.spSn, r.spColor, r.spSize, QVariant::fromValue(r.spOutPrice),
                     QVariant::fromValue(r.spPosPrice), QVariant::fromValue(Money::fromDouble(r.spPrintQty))});
    }
    return d;
}

void TfrmPrintBarCode::BitBtn3Click()
{
    TfrmMutilInput picker(m_dm, this);
    picker.BillType = QStringLiteral("SX");
    picker.exec();
    // An empty goods code means the picker closed without a choice.
    if (picker.GetSpCode().isEmpty())
        return;
    const Pickers::GoodsRow &goods = picker.chosenGoods();
    QList<Labels::LabelRow> rows;
    for (const Pickers::ChosenVariant &v : picker.chosenVariants()) {
        Labels::LabelRow r;
        r.spCode = goods.spCode;
        r.spName = goods.spName;
        r.spOutPrice = goods.spOutPrice;
        r.spPosPrice = goods.spPosPrice;
        r.spColor = v.spColor;
        r.spSize = v.spSize;
        r.spSn = v.spSn;
        // The quantity is rounded and clamped to 0 through Labels::MaxCopies + 1, so it always
        // fits an int; e.g. 2.6 gives 3 and -1 gives 0.
        const double qty = std::round(v.spQty.toDouble());
        r.spPrintQty = qty < 0 ? 0 : qty > Labels::MaxCopies + 1 ? Labels::MaxCopies + 1 : int(qty);
        rows << r;
    }
    appendRows(rows);
}

void TfrmPrintBarCode::BitBtn4Click()
{
    DBGridEh1->setRowCount(0);
    showEmptyText();
}

void TfrmPrintBarCode::BitBtn1Click()
{
    if (DBGridEh1->rowCount() == 0) {
        ShowWarning(LabelMessages::NoRows);
        return;
    }
    // A blank layout caption opens the list so one can be picked.
    if (cbbWay->currentText().trimmed().isEmpty()) {
        ShowWarning(LabelMessages::NoLayout);
        cbbWay->showPopup();
        return;
    }
    QList<Labels::LabelRow> rows;
    QString problem;
    if (!labelRows(rows, &problem)) {
        ShowWarning(problem);
        return;
    }
    // Rows with zero copies give no labels, so a grid of only zeros stops here.
    const QList<Labels::LabelRow> labels = Labels::expand(rows);
    if (labels.isEmpty()) {
        ShowWarning(LabelMessages::NoLabels);
        return;
    }
    // Asked before the print service opens, while no roll of labels is used up yet.
    // Each row is checked once, whatever its copies.
    QList<Labels::LabelRow> once;
    // Each row is taken by value, so the real copies in rows are kept for printing; rows with no
    // copies are not checked.
    for (Labels::LabelRow r : rows) {
        if (r.spPrintQty > 0) {
            r.spPrintQty = 1;
            once << r;
        }
    }
    QStringList tooLong;
    try {
        // If the check throws, tooLong stays empty and printing goes on.
        tooLong = LabelCheck::tooLong(m_dm.settings(), layoutKind(), printDataset(once));
    } catch (const LtError &) {
        // A template that cannot be read is the print service's to report.
    }
    if (!tooLong.isEmpty() && !AskYesNo(LabelMessages::tooLongCodes(tooLong)))
        return;
    // The labels are sent with the layout kind read again from the combo.
    m_printer(layoutKind(), printDataset(labels));
}

void TfrmPrintBarCode::BitBtn2Click()
{
    close();
}

void TfrmPrintBarCode::resizeEvent(QResizeEvent *event)
{
    TfrmBaseDialog::resizeEvent(event);
    // Keeps the empty-grid text the size of the viewport as the dialog changes size.
    showEmptyText();
}

void TfrmPrintBarCode::showEmptyText()
{
    m_empty->setGeometry(DBGridEh1->viewport()->rect());
    m_empty->setVisible(DBGridEh1->rowCount() == 0);
}
