/*
 * Builds a dialog with two checkable lists, colours and sizes, each filled from VariantInput for
 * the given Tdm, with tick-all and untick-all buttons under each list. Items keep their code and
 * name in item data, so chosenColors and chosenSizes rebuild NamedCode values from whichever items
 * are ticked, in list order, and tick pre-ticks items by name. Return or Enter anywhere runs the
 * same check as the generate button, which accepts the dialog only when at least one colour and
 * one size are ticked; callers read the choices after that.
 */
#include "tfrmcolorsizematrix.h"

#include "catalogueorder.h"
#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"
#include "variantinput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each item holds its code under this role and its name under the next one; ticked and tickNames
// read them back from there rather than parsing the shown text.
constexpr int CodeRole = Qt::UserRole;

QListWidget *makeList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMinimumSize(200, 260);
    return list;
}

void fill(QListWidget *list, const QList<Goods::NamedCode> &entries)
{
    for (const Goods::NamedCode &e : entries) {
        // The shown text joins code and name with a closing parenthesis, so code 01 and name Red
        // read as 01)Red.
        auto *item = new QListWidgetItem(e.code + QLatin1Char(')') + e.name, list);
        item->setData(CodeRole, e.code);
        item->setData(CodeRole + 1, e.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A current row lets Space tick the first item as soon as the list gets focus; an empty list
    // is left without one.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

QList<Goods::NamedCode> ticked(const QListWidget *list)
{
    QList<Goods::NamedCode> out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if (item->checkState() == Qt::Checked)
            out.append({ item->data(CodeRole).toString(), item->data(CodeRole + 1).toString() });
    }
    return out;
}

// Matches on the stored name, not the code; names not found are ignored, and items already ticked
// stay ticked because nothing here unticks.
void tickNames(QListWidget *list, const QStringList &names)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (names.contains(item->data(CodeRole + 1).toString()))
            item->setCheckState(Qt::Checked);
    }
}

// "全选" / "全不选" under a list.
QWidget *tickButtons(QWidget *parent, QListWidget *list)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // One loop makes both buttons: true ticks every item of the list, false unticks every item.
    for (const bool on : { true, false }) {
        auto *b = new QPushButton(on ? QStringLiteral("全选") : QStringLiteral("全不选"), box);
        // With autoDefault off, a focused button does not take Enter, which then reaches the
        // dialog's keyPressEvent.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, list, [list, on] {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        });
        row->addWidget(b);
    }
    row->addStretch();
    return box;
}

} // namespace

TfrmColorSizeMatrix::TfrmColorSizeMatrix(Tdm &dm, QWidget *parent)
    : TfrmBaseDialog(parent)
{
    setObjectName(QStringLiteral("frmColorSizeMatrix"));
    setWindowTitle(QStringLiteral("批量生成颜色尺码"));
    lstColor = makeList(this, QStringLiteral("lstColor"));
    lstSize = makeList(this, QStringLiteral("lstSize"));
    // A failing load is reported and the dialog still opens; a throw from the colours stops the
    // sizes loading too, and an unfilled list shows up in isEmpty.
    try {
        fill(lstColor, VariantInput::colors(dm));
        fill(lstSize, VariantInput::sizes(dm));
    } catch (const LtError &e) {
        ShowError(e.message());
    }

    auto *grid = new QGridLayout;
    auto *colorLabel = new QLabel(QStringLiteral("颜色(&O)"), this);
    colorLabel->setBuddy(lstColor);
    auto *sizeLabel = new QLabel(QStringLiteral("尺码(&Z)"), this);
    sizeLabel->setBuddy(lstSize);
    grid->addWidget(colorLabel, 0, 0);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(lstColor, 1, 0);
    grid->addWidget(lstSize, 1, 1);
    grid->addWidget(tickButtons(this, lstColor), 2, 0);
    grid->addWidget(tickButtons(this, lstSize), 2, 1);

    auto *hint = new QLabel(QStringLiteral("勾选该款商品的所有颜色和尺码（空格键勾选，Tab 键切换），按回车键一次生成全部颜色尺码组合。"), this);
    hint->setWordWrap(true);

    btnOK = new QPushButton(QStringLiteral("生成(&G)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Same reason as the tick buttons: Enter must reach keyPressEvent rather than click whichever
    // button has focus.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmColorSizeMatrix::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addWidget(hint);
    root->addLayout(buttons);
    setTabOrder(lstColor, lstSize);
    setTabOrder(lstSize, btnOK);
}

QList<Goods::NamedCode> TfrmColorSizeMatrix::chosenColors() const
{
    return ticked(lstColor);
}

QList<Goods::NamedCode> TfrmColorSizeMatrix::chosenSizes() const
{
    return ticked(lstSize);
}

void TfrmColorSizeMatrix::tick(const QStringList &colors, const QStringList &sizes)
{
    tickNames(lstColor, colors);
    tickNames(lstSize, sizes);
}

// True when either list has no entries, in which case no colour-size pair can be chosen.
bool TfrmColorSizeMatrix::isEmpty() const
{
    return lstColor->count() == 0 || lstSize->count() == 0;
}

// Checks colours before sizes and puts focus on the first list with nothing ticked, so the user
// can tick with Space at once.
void TfrmColorSizeMatrix::btnOKClick()
{
    if (chosenColors().isEmpty()) {
        ShowWarning(QStringLiteral("请至少勾选一种颜色。"));
        lstColor->setFocus();
        return;
    }
    if (chosenSizes().isEmpty()) {
        ShowWarning(QStringLiteral("请至少勾选一种尺码。"));
        lstSize->setFocus();
        return;
    }
    accept();
}

void TfrmColorSizeMatrix::keyPressEvent(QKeyEvent *event)
{
    // Enter generates from anywhere in the window; the base would move on instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    // Every other key goes to the base dialog unchanged.
    TfrmBaseDialog::keyPressEvent(event);
}
