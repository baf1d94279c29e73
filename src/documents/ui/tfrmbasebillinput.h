#pragma once

#include "bill.h"
#include "billlookup.h"
#include "optype.h"
#include "tfrmbaseinput.h"

#include <QComboBox>

#include <functional>

class BillGrid;
class QAction;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QToolButton;
class Tdm;

// A box that only chooses: refilled from its catalogue every time it drops down,
// so an entry added meanwhile can be chosen; keys do not type into it.
class ChoiceComboBox : public QComboBox
{
    Q_OBJECT
public:
    ChoiceComboBox(Tdm &dm, std::function<QStringList(Tdm &)> choices, QWidget *parent = nullptr);
    // The catalogue's items; the current text stays.
    void refill();
    // Shows the text (an item of the list, or the one item it adds); empty: nothing chosen.
    void setChoiceText(const QString &text);
    void showPopup() override;
    // Chooses the item as a user does (refill, select, `activated`); false when it is not in the list.
    bool choose(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    Tdm &m_dm;

private:
    std::function<QStringList(Tdm &)> m_choices;
};

// A warehouse box: FillCKInfo, one item "ID)CKName" per warehouse.
class WarehouseComboBox : public ChoiceComboBox
{
    Q_OBJECT
public:
    explicit WarehouseComboBox(Tdm &dm, QWidget *parent = nullptr);
    void setWarehouseText(const QString &text) { setChoiceText(text); }
};

// The one editor of every bill: header strip, line grid, totals, the choosers of
// employee, partner, warehouse and goods, the barcode box, and the save / audit /
// print flow. What differs between kinds comes from the kind's row of the table;
// the bill itself is a Bill model, stored through BillStore and audited through
// Posting, so a window never writes SQL.
class TfrmBaseBillInput : public TfrmBaseInput
{
    Q_OBJECT
public:
    TfrmBaseBillInput(Tdm &dm, BillKind kind, QWidget *parent = nullptr);
    ~TfrmBaseBillInput() override;

    // The three ways to open the window (shown modally by the caller). False when
    // the bill could not be prepared or loaded; the window is then not shown.
    bool AddRecord();
    bool EditRecord(const QString &billCode);
    bool ViewRecord(const QString &billCode);

    const DocumentKind &kind() const { return m_bill.kind(); }
    const Bill &bill() const { return m_bill; }
    TOpType mode() const { return FOpt; }
    // Whether anything was stored while the window was open.
    bool savedSomething() const { return m_savedSomething; }
    bool FifSave = false;
    bool FisSh = false;
    BillLookup::PartnerSnapshot partner() const { return m_partner; }

    // Puts picked goods into the grid from the current row on, priced as the goods
    // picker prices them (the colour × size entry hands its cells over here). A
    // variant that is already a line refuses the whole selection with the duplicate
    // warning; filled lines are never overwritten. True when lines were written.
    bool fillLines(const QList<PickedGoods> &picked, bool fromPicker = false);
    // The ZlCKInfo ID of the bill's warehouse; -1 while none is chosen.
    int warehouseId() const;

    // Header strip.
    QFrame *Shape1;
    QLabel *lbTitle;
    QDateEdit *dDate;
    QLineEdit *edtEmp;
    QToolButton *btnSelectEmp;
    QLabel *lbEmp;
    WarehouseComboBox *cbbInStock;
    QLabel *lbInStock;
    QLineEdit *edtFpCode;
    QLineEdit *edtCustomName;
    QToolButton *btnSelectCustom;
    QLabel *lbCustom;
    QLineEdit *edtDBillCode;
    QLineEdit *edtRemark;
    QLabel *lbRemark;
    // Warehouse documents: the note beside the remark, and the in/out type.
    QLineEdit *edtNote;
    QLabel *lbNote;
    ChoiceComboBox *cbbType;
    QLabel *lbType;

    BillGrid *strGrid;
    QToolButton *btnSelectSP;

    // Totals panel and the current line's stock.
    QFrame *pnlSn;
    QLineEdit *edtMoney, *edtQty, *edtYhMoney, *edtGetPay;
    QLabel *lbMoney, *lbQty;
    QLabel *lbStock;

    QLineEdit *edtSn;
    QPushButton *btnPrint, *btnSh, *btnPrintBarCode;

    QMenu *pMenu;
    QAction *mmAddSp, *mmPrint, *mmDel, *N2, *N1, *mmAddRow, *mmClean, *mmColorSize;

public slots:
    void btnAddClick();
    void btnSaveClick();
    void btnShClick();
    void btnPrintClick();
    // "打印条码(&N)" (receipt): the label window with the lines and their quantities.
    void btnPrintBarCodeClick();
    virtual void btnSelectSPClick();
    void btnSelectEmpClick();
    void btnSelectCustomClick();
    void mmDelClick();
    void mmAddRowClick();
    void mmCleanClick();
    void N2Click();
    void edtSnEnter();
    // The colour × size entry of a style into the grid; a window of its own fills
    // the lines (F7, or the grid menu's 颜色尺码录入).
    virtual void openColorSizeEntry();

    // Enter in a grid cell: picker, next column or next row, Save on the last row.
    void gridEnter(int row, int column);

protected:
    // The steps the save flow is made of.
    bool ClearBill();
    bool CheckBillInput();
    bool SaveNewBill();
    bool SaveEditedBill();
    bool AuditBill();
    void PrintBill();

    // What a kind's editor does differently. Before the goods picker opens: false
    // stops it. Picked and scanned goods into the model (the written rows).
    virtual bool beforePick() { return true; }
    virtual QList<int> placePicked(const QList<PickedGoods> &picked, int startRow, bool fromPicker);
    virtual int placeScanned(const PickedGoods &goods);
    // Before the checks of a save; false stops the save.
    virtual bool beforeSave() { return true; }
    // A kind's own controls follow the mode (view: nothing that changes the lines).
    virtual void modeApplied(bool view) { Q_UNUSED(view); }
    // Audits the stored bill in one transaction (stock posting; the money documents settle).
    virtual void auditStored(const QString &billCode);
    // A partner was chosen in the picker; false keeps the one the bill has.
    virtual bool partnerChanging(const QString &) { return true; }
    // The header controls into the model, and back.
    virtual void gatherHeader();
    virtual void setHeaderFromBill();
    // Where a refused check puts the focus.
    virtual void focusProblem(const BillProblem &problem);
    // Redraws the grid and the totals from the model.
    void refreshLines();
    Bill &billModel() { return m_bill; }
    QString storedCode() const { return m_storedCode; }
    QGridLayout *m_headerGrid = nullptr;

    // Window layout GridDB/<form>.ini: FormXY and FormGrid.
    void GetFormInfo();
    void SaveFormInfo();
    QString layoutFile() const;

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

    Tdm &m_dm;

private:
    void buildHeader();
    void buildGrid();
    void buildBottom();
    void buildMenu();
    void applyMode();
    void applyRights();
    void showLines();
    void showRow(int row);
    void showTotals();
    void cellChanged(int row, int column);
    void currentCellMoved();
    void placeSelectButton();
    void showStock();
    void recomputeGetPay();
    void setEditingEnabled(bool on);
    void choosePartner(const QString &text);
    QString formatted(const Money &value, char mask) const;
    // Rights of the operator (ModuleIfTrue of the kind's module key): a denied
    // control stays disabled, and its action refuses to run.
    bool denied(const QString &control) const;
    void enable(QWidget *w, bool on);

    Bill m_bill;
    TOpType FOpt = TOpType::otAdd;
    // The number under which this window stored or loaded the bill; empty before
    // the first save of a new bill (its shown number is only provisional).
    QString m_storedCode;
    BillLookup::PartnerSnapshot m_partner;
    bool m_showing = false;
    bool m_savedSomething = false;
    bool m_layoutRead = false;
    QStringList m_denied;
};

namespace BillEditorMessages {
inline const QString NotSavedOrAudited = QStringLiteral("单据未保存或已审核，不能执行此操作。");
inline const QString Saving = QStringLiteral("正在存入数据，请稍后...");
inline const QString Auditing = QStringLiteral("正在审核数据，请稍后...");
inline const QString AuditingButton = QStringLiteral("正在审核数据,请稍后...");
inline const QString SaveFailed = QStringLiteral("保存失败");
inline const QString SavedAndAudited = QStringLiteral("单据信息已保存并审核入账成功。");
inline const QString AuditFailedAfterSave = QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。");
inline const QString SavedAsDraft = QStringLiteral("单据已成功存入草稿。");
inline const QString AskAudit = QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？");
inline const QString AuditedAfterAsk = QStringLiteral("单据信息已审核入账成功。");
inline const QString AuditOk = QStringLiteral("单据审核入账成功");
inline const QString AuditFailed = QStringLiteral("单据审核入账失败！");
inline const QString AskDeleteLine = QStringLiteral("是否真的要删除选中的信息行？删除后不能恢复。");
inline const QString DeleteFailed = QStringLiteral("删除失败：");
inline const QString AskClean = QStringLiteral("确定要清除表格中的数据吗？");
inline const QString PrintNotFound = QStringLiteral("不能执行打印，系统找不到该单据，请保存本单据再执行打印。");
inline const QString PrintFailed = QStringLiteral("打印出错,读取系统表失败，错误信息：");
inline const QString NoPartnerYet = QStringLiteral("系统还没有该项资料，是否现在添加一条？");
inline const QString PickerNotOpen = QStringLiteral("商品选择窗口的明细表数据集没有连接到数据库。");
inline const QString LabelLinesIncomplete = QStringLiteral("商品信息没有填写完整，不能打印条码，请填写完整。");
inline const QString GridHint = QStringLiteral("在商品编码栏可以输入款号款式、名称、条码\n\r拼音等关键字并按回车检索商品信息");
} // namespace BillEditorMessages
