#pragma once

#include "goods.h"
#include "numberedit.h"
#include "tfrmbasebaseinfoinput.h"

#include <QComboBox>
class QPushButton;
class QTableWidget;
class Tdm;

// The list laid over a colour or size cell of the variant grid; its items are
// read from the catalogue each time it drops down.
class CellComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    // Before the list opens; a handler that clears the list keeps it closed.
    void aboutToShowPopup();
};

// Editor of one goods style with its colour × size variants. The grid below the
// fields holds one variant per row; rows are entered one by one with the colour and
// size lists over the cells, or many at once from a colour × size matrix.
class TfrmEditSp : public TfrmBaseBaseInfoInput
{
    Q_OBJECT
public:
    explicit TfrmEditSp(Tdm &dm, QWidget *parent = nullptr);

    enum Column { ColNo, ColColor, ColSize, ColCode, ColBarcode, ColHi, ColLow, ColColorCode, ColSizeCode, ColumnCount };
    static constexpr int InitialRows = 49;

    void AddRecord() override;
    void EditRecord(const QString &code) override;
    void ViewRecord(const QString &code) override;
    bool CheckRecord() override;
    bool SaveAddRecord() override;
    bool SaveEditRecord() override;
    void ClearInputs() override;

    // The grid's rows as the save sees them (row i is grid row i + 1 of the messages).
    QList<Goods::VariantRow> rows() const;
    void setRows(const QList<Goods::VariantRow> &rows);
    // A choice from a cell list ("002)红色") for the row: name, code, then the row's codes.
    void chooseColor(int row, const QString &item);
    void chooseSize(int row, const QString &item);
    // Appends every chosen colour × size not yet in the grid; returns how many rows.
    int addCombinations(const QList<Goods::NamedCode> &colors, const QList<Goods::NamedCode> &sizes);
    // The code of the style stored last, and how many styles this editor stored.
    QString savedCode() const { return m_savedCode; }
    int savedCount() const { return m_savedCount; }

    QLineEdit *edtName, *edtIMCode, *edtClass, *cbbPinPai, *cbbJZ, *cbbDW, *edtRemark;
    NumberEdit *edtPrices, *edtOutPrice, *edtPosPrice;
    QComboBox *cbbState, *cbbSnKj;
    QTableWidget *strGrid;
    CellComboBox *cbbColor, *cbbSize;
    QPushButton *btnClass, *btnPinPai, *btnJZ, *btnDW, *btnMatrix, *BitBtn1;

public slots:
    void edtNameChange();
    void cbbSnKjChange();
    void edtClassRightButtonClick();
    void btnMatrixClick();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Goods::Style inputs() const;
    void strGridSelectCell(int row, int column);
    void placeCellList(CellComboBox *box, int row, int column);
    // Fills a cell list from its catalogue; offers to add the first entry when there is none.
    void fillCellList(CellComboBox *box, bool colors);
    void writeCodes(int row);
    void setRowCount(int count);
    // Keeps blank rows below the last filled one, so the grid grows as it fills.
    void keepSpareRows();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void loadStyle(const QString &code);

    Tdm &m_dm;
    QString m_savedCode;
    int m_savedCount = 0;
};
