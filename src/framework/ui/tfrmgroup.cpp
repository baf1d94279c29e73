/*
 * A dialog for one of the name lists that SingleList looks up by type or by menu name. It shows a
 * one-column table of names with buttons to add, rename, delete, choose and close. prepare finds
 * the list, or throws LtError for an unknown type, then sets the caption, clears the result and
 * fills the table. Each edit is delegated to the list and followed by a refill that keeps a nearby
 * row selected. Both openGroupDialog overloads run the dialog modally and return FClassName.
 */
#include "tfrmgroup.h"

#include "lterror.h"
#include "singlelist.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmGroup::TfrmGroup(Tdm &dm, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmGroup"));
    resize(380, 360);
    auto *layout = new QHBoxLayout(this);
    DBGrid1 = new QTableWidget(0, 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({ QStringLiteral("名称") });
    DBGrid1->setColumnWidth(0, 225);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(DBGrid1, 1);

    auto *buttons = new QVBoxLayout;
    // The captions and actions tables are parallel and matched by index: a button's name and
    // caption at position i go with the action at position i, so adding a button means adding to
    // both tables in the same place.
    const std::pair<const char *, const char *> captions[] = {
        { "btnAdd", "新增(&A)" },
        { "btnMod", "修改(&M)" },
        { "btnDel", "删除(&D)" },
        { "BitBtn1", "选择(&S)" },
        { "btnClose", "关闭(&C)" },
    };
    const std::function<void()> actions[] = {
        [this] { btnAddClick(); },
        [this] { btnModClick(); },
        [this] { btnDelClick(); },
        [this] { BitBtn1Click(); },
        [this] { reject(); },
    };
    for (int i = 0; i < int(std::size(captions)); ++i) {
        auto *b = new QPushButton(QString::fromUtf8(captions[i].second), this);
        b->setObjectName(QString::fromLatin1(captions[i].first));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, actions[i]);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // Double-clicking a cell chooses the current row, just like 选择(&S).
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
}

void TfrmGroup::prepare(int tableType)
{
    m_list = SingleList::byType(tableType);
    // For an unknown type, m_list is null when the exception leaves; the edit buttons then do
    // nothing because each one checks m_list first.
    if (!m_list)
        throw LtError(QStringLiteral("没有这种名称列表：%1").arg(tableType));
    setWindowTitle(m_list->caption);
    FClassName.clear();
    refresh();
}

void TfrmGroup::ShowME(int tableType)
{
    prepare(tableType);
    exec();
}

void TfrmGroup::refresh(int row)
{
    QStringList names;
    try {
        // When reading fails, the error is shown and names stays empty, so the table is cleared to
        // zero rows.
        names = m_list->names(m_dm);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
    DBGrid1->setRowCount(int(names.size()));
    for (int i = 0; i < names.size(); ++i)
        DBGrid1->setItem(i, 0, new QTableWidgetItem(names[i]));
    if (!names.isEmpty())
        DBGrid1->selectRow(qBound(0, row, int(names.size()) - 1));
}

QString TfrmGroup::currentName() const
{
    // With no current row (-1) the result is empty, which the buttons take as nothing to act on.
    const QTableWidgetItem *item = DBGrid1->currentRow() < 0 ? nullptr : DBGrid1->item(DBGrid1->currentRow(), 0);
    return item ? item->text() : QString();
}

void TfrmGroup::btnAddClick()
{
    // Names come in entry order, so the new one is the last row.
    if (m_list && m_list->add(m_dm))
        refresh(DBGrid1->rowCount());
}

void TfrmGroup::btnModClick()
{
    const QString current = currentName();
    if (!m_list || current.isEmpty())
        return;
    if (m_list->rename(m_dm, current))
        refresh(DBGrid1->currentRow());
}

void TfrmGroup::btnDelClick()
{
    const QString current = currentName();
    if (!m_list || current.isEmpty())
        return;
    if (m_list->remove(m_dm, current))
        refresh(DBGrid1->currentRow());
}

void TfrmGroup::BitBtn1Click()
{
    // Trimmed, so a name made only of blanks cannot be chosen.
    const QString current = currentName().trimmed();
    if (current.isEmpty())
        return;
    FClassName = current;
    accept();
}

QString openGroupDialog(Tdm &dm, int tableType, QWidget *parent)
{
    TfrmGroup dialog(dm, parent);
    try {
        dialog.ShowME(tableType);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
    // Empty when the dialog was closed without choosing or when the type was unknown.
    return dialog.FClassName;
}

QString openGroupDialog(Tdm &dm, const QString &menuName, QWidget *parent)
{
    const SingleList *list = SingleList::byMenu(menuName);
    // An unknown menu name returns empty without showing any dialog.
    return list ? openGroupDialog(dm, list->type, parent) : QString();
}
