#pragma once

#include "billtype.h"
#include "labels.h"
#include "tfrmbase.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ReportDataset;
class Tdm;

// "商品条码打印": the list of variants with their copies, one of six label layouts,
// printed through the print service. Modal; opened with an empty list from the menu,
// or filled by a caller (the goods page, the purchase receipt) through setRows.
class TfrmPrintBarCode : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmPrintBarCode(Tdm &dm, QWidget *parent = nullptr);

    // The caller's list replaces the one shown.
    void setRows(const QList<Labels::LabelRow> &rows);
    void appendRows(const QList<Labels::LabelRow> &rows);
    // The list as shown; copies as typed are checked by labelRows.
    int rowCount() const;
    // The list with the copies read from the grid; false (message in `problem`) when
    // a row's copies are not a whole number in range.
    bool labelRows(QList<Labels::LabelRow> &rows, QString *problem) const;

    // The layout chosen in cbbWay; btBarCodeBySn when the text is none of the six.
    TBillType layoutKind() const;
    // The rows handed to the print service: one per label.
    static ReportDataset printDataset(const QList<Labels::LabelRow> &labels);

    // How the labels are printed (the print service's output dialog unless replaced).
    using Printer = std::function<void(TBillType kind, const ReportDataset &labels)>;
    void setPrinter(Printer printer) { m_printer = std::move(printer); }

    QComboBox *cbbWay;
    QLabel *lblHint;
    QPushButton *BitBtn3, *BitBtn4, *BitBtn1, *BitBtn2;
    QTableWidget *DBGridEh1;

    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    // Closing keeps the grid's column layout for the next time.
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showEmptyText();
    Tdm &m_dm;
    Printer m_printer;
    QLabel *m_empty;
};

namespace LabelMessages {
inline const QString NoRows =
    QStringLiteral("没有数据可打印，请点击上面的【添加商品】按钮加入需要打印的商品。");
inline const QString NoLayout = QStringLiteral("请选择条码打印方案。");
inline const QString NoLabels = QStringLiteral("所有商品的打印份数都是0，没有标签可打印。");
// Asked before printing when the layout has no room for bars a scanner reads.
QString tooLongCodes(const QStringList &codes);
} // namespace LabelMessages

// The six layouts in the order cbbWay lists them, with their report kinds.
struct LabelLayout
{
    QString caption;
    TBillType kind;
};
const QList<LabelLayout> &labelLayouts();
