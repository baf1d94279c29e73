/*
 * Lets the operator choose one goods row among several that share a code. The constructor builds a
 * hint label and a grid with all price columns. The first showEvent opens the lookup, restores the
 * saved layout and leaves one price column visible. Double-click or Enter calls Choose, which
 * copies the current row into m_chosen, marks the choice and accepts. done saves the grid layout
 * on every close.
 */
#include "tfrmposselectsp.h"

#include "lterror.h"
#include "ltgrid.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TfrmPosSelectSp::TfrmPosSelectSp(Tdm &dm, const ListQuery &lookup, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
    , m_lookup(lookup)
{
    setObjectName(QStringLiteral("frmPosSelectSp"));
    setWindowTitle(QStringLiteral("商品选择"));
    resize(1040, 420);

    Label1 = new QLabel(
        QStringLiteral("提示： 以下货品条码、款式款号或名称有重复，请选择。如为鼠标操作，请双击表格中的记录。"
                       "如为键盘操作请按键盘的方向键来移动，再按“Enter” 回车键来选择即可。"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(pal);

    DBGridEh1 = new LtGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setFooterVisible(false);
    // The display masks from the settings format the money columns.
    DBGridEh1->setMasks(DisplayMasks::of(dm.settings()));
    DBGridEh1->setColumns({
        { QStringLiteral("SpCode"), QStringLiteral("款号款式") },
        { QStringLiteral("SpName"), QStringLiteral("商品名称"), ColumnKind::Text, 120 },
        { QStringLiteral("SpKg"), QStringLiteral("商品规格") },
        { QStringLiteral("SpDW"), QStringLiteral("单位"), ColumnKind::Text, 50 },
        { QStringLiteral("SpPosPrice"), QStringLiteral("参考零售价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpPinPai"), QStringLiteral("品牌"), ColumnKind::Text, 80 },
        { QStringLiteral("SpState"), QStringLiteral("状态"), ColumnKind::Text, 50 },
        { QStringLiteral("SpColor"), QStringLiteral("颜色"), ColumnKind::Text, 70 },
        { QStringLiteral("SpSize"), QStringLiteral("尺码"), ColumnKind::Text, 60 },
        { QStringLiteral("SpSn"), QStringLiteral("条形码"), ColumnKind::Text, 120 },
        { QStringLiteral("SpOutPrice"), QStringLiteral("参考出库价"), ColumnKind::Money, 80 },
        { QStringLiteral("SpPrice"), QStringLiteral("参考入库价"), ColumnKind::Money, 80 },
    });

    auto *root = new QVBoxLayout(this);
    root->addWidget(Label1);
    root->addWidget(DBGridEh1, 1);

    connect(DBGridEh1, &LtGrid::rowDoubleClicked, this, &TfrmPosSelectSp::Choose);
    // The filter watches the grid's view, so Enter there is handled by eventFilter below.
    DBGridEh1->view()->installEventFilter(this);
}

void TfrmPosSelectSp::showEvent(QShowEvent *event)
{
    TfrmBaseDialog::showEvent(event);
    // The data is opened only on the first show, so showing the dialog again keeps the rows, the
    // current row and the layout.
    if (m_shown)
        return;
    m_shown = true;
    try {
        // If the query fails, the error is shown and the saved layout and price choice are not
        // applied.
        DBGridEh1->open(m_dm.db(), m_lookup);
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    DBGridEh1->restoreLayout(m_dm.settings().appPath, objectName());
    // One price column only, whatever the saved layout shows.
    const QString shown = iPrice == 1 ? QStringLiteral("SpPrice")
        : iPrice == 2                 ? QStringLiteral("SpOutPrice")
                                      : QStringLiteral("SpPosPrice");
    const GridColumns &columns = DBGridEh1->declaredColumns();
    // Only the three price columns are touched; the others keep the visibility from the restored
    // layout.
    for (int c = 0; c < columns.size(); ++c) {
        const QString &f = columns[c].field;
        if (f == QLatin1String("SpPrice") || f == QLatin1String("SpOutPrice") || f == QLatin1String("SpPosPrice"))
            DBGridEh1->setColumnVisible(c, f == shown);
    }
    DBGridEh1->view()->setFocus();
}

void TfrmPosSelectSp::Choose()
{
    // Choosing needs an open grid and a current row; otherwise the dialog stays open.
    if (!DBGridEh1->isOpen() || DBGridEh1->currentRow() < 0)
        return;
    // Each field of the goods row is read from the current grid row by its column name.
    m_chosen = Pickers::goodsRowOf([this](const QString &field) { return DBGridEh1->currentValue(field); });
    m_isSelect = true;
    accept();
}

void TfrmPosSelectSp::done(int result)
{
    // Runs for every way of closing (accept, reject or window close), so the layout is always
    // saved.
    DBGridEh1->saveLayout(m_dm.settings().appPath, objectName());
    TfrmBaseDialog::done(result);
}

bool TfrmPosSelectSp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh1->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter choose, and the key is then consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}
