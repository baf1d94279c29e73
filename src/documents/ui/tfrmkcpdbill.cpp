/*
 * Drives the stocktake bill. A load-stock button and menu items fill lines with the chosen
 * warehouse's stock, either all of it or one class. Picking, scanning, loading, recounting and
 * zero-filling all work on the bill model through StockTake, followed by refreshLines. A warehouse
 * must be chosen before any pick or load. Choosing a warehouse recalculates the lines already
 * entered. Before saving, uncounted lines are either counted as zero or the user is sent to the
 * first one.
 */
#include "tfrmwarehousebills.h"

#include "billgrid.h"
#include "classtree.h"
#include "lterror.h"
#include "stocktake.h"
#include "tdm.h"
#include "tfrmclassselect.h"
#include "userdialogs.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

TfrmKCPDBill::TfrmKCPDBill(Tdm &dm, QWidget *parent)
    : TfrmBaseBillInput(dm, BillKind::KCPD, parent)
{
    auto *menu = new QMenu(this);
    mmLoadStock = menu->addAction(QStringLiteral("载入本仓库全部库存商品"));
    mmLoadStock->setObjectName(QStringLiteral("mmLoadStock"));
    mmLoadClassStock = menu->addAction(StockTakeMessages::LoadClassStock + QStringLiteral("..."));
    mmLoadClassStock->setObjectName(QStringLiteral("mmLoadClassStock"));
    btnLoadStock = new QPushButton(StockTakeMessages::LoadStock + QStringLiteral("(&L)"), this);
    btnLoadStock->setObjectName(QStringLiteral("btnLoadStock"));
    btnLoadStock->setAutoDefault(false);
    btnLoadStock->setMenu(menu);
    auto *root = static_cast<QVBoxLayout *>(layout());
    // Assumes the root layout is a QVBoxLayout whose last item is the button row. The load button
    // goes in just before btnAdd.
    auto *buttons = static_cast<QHBoxLayout *>(root->itemAt(root->count() - 1)->layout());
    buttons->insertWidget(buttons->indexOf(btnAdd), btnLoadStock);
    pMenu->insertSeparator(mmPrint);
    pMenu->insertAction(mmPrint, mmLoadStock);
    pMenu->insertAction(mmPrint, mmLoadClassStock);
    pMenu->insertSeparator(mmPrint);

    // The whole-warehouse item passes class id 0.
    connect(mmLoadStock, &QAction::triggered, this, [this] { loadStock(0); });
    connect(mmLoadClassStock, &QAction::triggered, this, &TfrmKCPDBill::mmLoadClassStockClick);
    connect(cbbInStock, &QComboBox::activated, this, [this] { warehouseChosen(); });
}

bool TfrmKCPDBill::beforePick()
{
    // The chosen warehouse goes into the header before any pick. A negative id warns and opens the
    // warehouse list instead.
    billModel().header.ckId = warehouseId();
    if (billModel().header.ckId >= 0)
        return true;
    ShowWarning(kind().pickNeedsWarehouse);
    cbbInStock->setFocus();
    if (cbbInStock->isVisible())
        cbbInStock->showPopup();
    return false;
}

QList<int> TfrmKCPDBill::placePicked(const QList<PickedGoods> &picked, int startRow, bool fromPicker)
{
    // The picker's quantities are no counts; the colour × size entry's are.
    try {
        // The flag is true only for colour × size entry, whose quantities count as stocktake
        // counts.
        return StockTake::pick(m_dm, billModel(), picked, startRow, !fromPicker);
    } catch (const LtError &e) {
        ShowError(e.message());
        return {};
    }
}

int TfrmKCPDBill::placeScanned(const PickedGoods &goods)
{
    return StockTake::scan(m_dm, billModel(), goods);
}

void TfrmKCPDBill::loadStock(int classId)
{
    if (mode() == TOpType::otView || !strGrid->isEnabled() || !beforePick())
        return;
    strGrid->commitEditor();
    QList<int> rows;
    try {
        // On an error, nothing is refreshed and the grid stays as it was.
        rows = StockTake::loadWarehouse(m_dm, billModel(), classId);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    if (rows.isEmpty()) {
        ShowInfo(StockTakeMessages::NothingInStock);
        return;
    }
    refreshLines();
    // The cursor goes to column 7 of the first loaded row, the column beforeSave also uses for
    // uncounted lines.
    strGrid->moveTo(rows.first(), 7);
}

void TfrmKCPDBill::modeApplied(bool view)
{
    btnLoadStock->setVisible(!view);
    mmLoadStock->setEnabled(!view);
    mmLoadClassStock->setEnabled(!view);
}

void TfrmKCPDBill::mmLoadClassStockClick()
{
    if (mode() == TOpType::otView || !strGrid->isEnabled() || !beforePick())
        return;
    const QString chosen = selectClass(m_dm, QStringLiteral("ZlSpClass"), this);
    // A blank choice, such as a cancelled selection, loads nothing.
    if (!chosen.trimmed().isEmpty())
        loadStock(ClassTree::classIdOf(chosen));
}

void TfrmKCPDBill::warehouseChosen()
{
    // Lines already entered count against the newly chosen warehouse.
    billModel().header.ckId = warehouseId();
    // A negative id leaves the lines as they are.
    if (billModel().header.ckId < 0)
        return;
    try {
        StockTake::refreshOnRecord(m_dm, billModel());
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    refreshLines();
}

bool TfrmKCPDBill::beforeSave()
{
    // Number, employee and warehouse are checked before anything is asked of the lines.
    strGrid->commitEditor();
    gatherHeader();
    // Only number, employee and warehouse problems go to CheckBillInput here, which shows and
    // focuses them. Other problems wait for the full check after beforeSave returns true.
    if (const std::optional<BillProblem> problem = billModel().validate();
        problem && (problem->field == BillProblem::Code || problem->field == BillProblem::Man
                    || problem->field == BillProblem::Warehouse))
        return CheckBillInput();
    // In add mode, a bill that already has a stored number is refused rather than saved a second
    // time.
    if (mode() == TOpType::otAdd && !storedCode().isEmpty()) {
        ShowWarning(kind().alreadySaved);
        return false;
    }
    const QList<int> open = StockTake::uncounted(billModel());
    if (open.isEmpty())
        return true;
    // The question gets the number of uncounted lines and the sh of the first one. "No" cancels
    // the save and moves there; "yes" counts them all as zero.
    if (!AskYesNo(StockTakeMessages::AskUncountedZero.arg(open.size()).arg(billModel().lines.at(open.first()).sh))) {
        strGrid->moveTo(open.first(), 7);
        return false;
    }
    StockTake::countAsZero(billModel());
    refreshLines();
    return true;
}
