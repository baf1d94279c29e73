/*
 * Extends the plain master-data list with a search bar above it and a class tree beside it. When a
 * class table is set, loading, refreshing and importing all rebuild the tree. They then list the
 * records of the selected class through tvClassChange and RefreshRecord; without a class table
 * they fall back to the plain list. The search bar turns the chosen field, key and exact flag into
 * a condition via QueryRecord. A change to the same class table announced through ClassTreeChanges
 * rebuilds the tree and keeps the selected class.
 */
#include "tfrmbasebaseinfoleftmanager.h"

#include "classtreeview.h"
#include "fieldcombobox.h"
#include "tdm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmBaseBaseInfoLeftManager::TfrmBaseBaseInfoLeftManager(
    Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseBaseInfoNotLeftManager(dm, formName, caption, parent)
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(32);
    // The FieldSearchBar base is assigned from makeFieldSearchBar, with FillQueryField as its
    // callback; the bar widgets laid out below come from it.
    static_cast<FieldSearchBar &>(*this) = makeFieldSearchBar(
        Panel2, QStringLiteral("精确查询"), QStringLiteral("查找(&S)"), [this] { FillQueryField(); });
    cbbField->setFixedWidth(130);
    edtKey->setFixedWidth(160);
    auto *bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addWidget(Label1);
    bar->addWidget(cbbField);
    bar->addSpacing(8);
    bar->addWidget(lblKey);
    bar->addWidget(edtKey);
    bar->addSpacing(8);
    bar->addWidget(cbxLike);
    bar->addWidget(btnSearch);
    bar->addStretch();

    tvClass = new QTreeWidget(this);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->setHeaderHidden(true);
    tvClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This is a placeholder root; refreshClasses and keepClasses read rootClass again from the
    // rebuilt tree.
    rootClass = new QTreeWidgetItem(tvClass, { QStringLiteral("所有类别") });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n16 = PopupMenu1->addAction(QStringLiteral("刷新类别"));
    n16->setObjectName(QStringLiteral("N16"));
    connect(n16, &QAction::triggered, this, &TfrmBaseBaseInfoLeftManager::refreshClasses);
    ClassTreeView::onSelected(tvClass, this, [this] { tvClassChange(); });
    // Classes added or renamed elsewhere (the class picker of an editor) show at once.
    connect(&ClassTreeChanges::instance(), &ClassTreeChanges::changed, this, [this](const QString &table) {
        // The signal is ignored until the page has a class table and has been created, and then
        // only for the same table, compared case-insensitively.
        if (!m_classTable.isEmpty() && isCreated() && table.compare(m_classTable, Qt::CaseInsensitive) == 0)
            keepClasses();
    });
    tvClass->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvClass, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { PopupMenu1->popup(tvClass->viewport()->mapToGlobal(pos)); });

    BaseLeft = new QSplitter(Qt::Horizontal, this);
    BaseLeft->setObjectName(QStringLiteral("BaseLeft"));
    // Panel1 leaves the root layout and becomes the right pane of the splitter, with the tree 209
    // px wide on the left and all extra width going to Panel1; Panel2 sits above the splitter.
    m_root->removeWidget(Panel1);
    BaseLeft->addWidget(tvClass);
    BaseLeft->addWidget(Panel1);
    BaseLeft->setStretchFactor(1, 1);
    BaseLeft->setSizes({ 209, 800 });
    m_root->addWidget(Panel2);
    m_root->addWidget(BaseLeft, 1);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmBaseBaseInfoLeftManager::btnSearchClick);
    edtKey->installEventFilter(this);
}

bool TfrmBaseBaseInfoLeftManager::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search box searches instead of moving on.
    if (watched == edtKey && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnSearchClick();
            // The key is consumed here, whatever modifiers are held, so the Enter-as-Tab handling
            // never sees it.
            return true;
        }
    }
    return TfrmBaseBaseInfoNotLeftManager::eventFilter(watched, event);
}

void TfrmBaseBaseInfoLeftManager::offerImport(const QString &hint, std::function<bool()> run)
{
    // btnPrint, which the base page hides and disables, becomes the import button; PrintRecord
    // then runs the stored callback.
    m_import = std::move(run);
    btnPrint->setText(QStringLiteral("导入"));
    btnPrint->setIcon(btnExcel->icon());
    btnPrint->setToolTip(hint);
    btnPrint->setEnabled(true);
    btnPrint->show();
}

void TfrmBaseBaseInfoLeftManager::PrintRecord()
{
    // Nothing happens without an import callback, and a false result leaves the list unrefreshed.
    if (m_import && m_import())
        btnRefreshClick();
}

void TfrmBaseBaseInfoLeftManager::loadList()
{
    if (m_classTable.isEmpty()) {
        TfrmBaseBaseInfoNotLeftManager::loadList();
        return;
    }
    refreshClasses();
}

void TfrmBaseBaseInfoLeftManager::refreshClasses()
{
    if (m_classTable.isEmpty())
        return;
    {
        // The tree's signals are blocked while it is rebuilt, so the list is loaded once, by the
        // tvClassChange call after the block.
        const QSignalBlocker quiet(tvClass);
        ClassTreeView::build(dm(), ClassTree::table(m_classTable), tvClass);
        rootClass = tvClass->topLevelItem(0);
    }
    tvClassChange();
}

void TfrmBaseBaseInfoLeftManager::keepClasses()
{
    const bool stayed = ClassTreeView::rebuild(dm(), ClassTree::table(m_classTable), tvClass);
    rootClass = tvClass->topLevelItem(0);
    // The list follows the tree only when its class is gone.
    if (!stayed)
        tvClassChange();
}

void TfrmBaseBaseInfoLeftManager::btnRefreshClick()
{
    if (m_classTable.isEmpty())
        TfrmBaseBaseInfoNotLeftManager::btnRefreshClick();
    else
        refreshClasses();
}

void TfrmBaseBaseInfoLeftManager::tvClassChange()
{
    if (m_classTable.isEmpty())
        return;
    const std::optional<ClassNode> node = ClassTreeView::selected(tvClass);
    if (!node)
        return;
    // With no selected class the list stays as it is; otherwise the class filter is applied
    // through RefreshRecord inside guarded.
    guarded([&] { RefreshRecord(ClassTree::filter(dm(), ClassTree::table(m_classTable), node->mainId)); });
}

void TfrmBaseBaseInfoLeftManager::FillQueryField()
{
    for (const SearchField &f : m_searchFields)
        cbbField->addField(f);
}

void TfrmBaseBaseInfoLeftManager::btnSearchClick()
{
    const SearchField *field = chosenField(cbbField);
    if (!field)
        return;
    const SearchField chosen = *field;
    guarded([&] { QueryRecord(chosen, edtKey->text().trimmed(), cbxLike->isChecked()); });
}

void TfrmBaseBaseInfoLeftManager::QueryRecord(const SearchField &field, const QString &value, bool exact)
{
    const SearchCondition c = fieldCondition(dm().dialect(), field, value, exact);
    if (!c.ok()) {
        showSearchMessage(c.errorTitle, c.error);
        return;
    }
    RefreshRecord(c.condition);
}
