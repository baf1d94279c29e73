/*
 * Builds the picker dialog shared by goods, partners and employees, and drives its list. The
 * constructor lays out the search bar, a class tree beside a vertical splitter holding the grid,
 * and a button bar, then connects the widgets to the slots and to the virtual hooks a concrete
 * picker supplies. On the first show FormShow fills the tree with its signals blocked, lists the
 * selected class through trvClassChange, restores the column layout and calls AfterShow. Every
 * reload goes through OpenList, which closes the grid, reopens it with the kind's base select and
 * a condition, and calls ListChanged whether or not the query failed. Any way of closing passes
 * through done, which saves the grid layout under the form's object name.
 */
#include "tfrmselectbase.h"

#include "accessrights.h"
#include "classtreeview.h"
#include "fieldcombobox.h"
#include "lterror.h"
#include "ltgrid.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// True only for a key press of Return or keypad Enter; other event types return before the cast to
// QKeyEvent, which would be wrong for them.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The hourglass while a list reloads.
class BusyCursor
{
public:
    // The cursor pushed here is popped by the destructor, so it is restored even when OpenList
    // leaves through an exception; copying is deleted so no second object pops it again.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The menu item of the list page where records of the kind are added.
QString addPageOf(Pickers::Kind kind)
{
    // Maps each kind to the menu item whose rights govern adding; the empty string after the
    // switch is reached only by a value that matches none of the three cases.
    switch (kind) {
    case Pickers::Kind::Goods:
        return QStringLiteral("mmSpInfo");
    case Pickers::Kind::Partner:
        return QStringLiteral("mmCustom");
    case Pickers::Kind::Employee:
        return QStringLiteral("mmEmp");
    }
    return {};
}

} // namespace

TfrmSelectBase::TfrmSelectBase(
    Tdm &dm, Pickers::Kind kind, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
    , m_kind(kind)
{
    // The object name is also the key of the saved grid layout (FormShow restores it and done
    // saves it), so each picker needs its own formName.
    setObjectName(formName);
    setWindowTitle(caption);
    resize(960, 540);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    auto *fieldLabel = new QLabel(QStringLiteral("查询字段"), this);
    cbbField = new FieldComboBox(this);
    cbbField->setObjectName(QStringLiteral("cbbField"));
    cbbField->setFixedWidth(130);
    fieldLabel->setBuddy(cbbField);
    auto *keyLabel = new QLabel(QStringLiteral("关键字"), this);
    edtKey = new QLineEdit(this);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setFixedWidth(180);
    keyLabel->setBuddy(edtKey);
    btnFind = new QPushButton(QStringLiteral("查询(&F)"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    // Buttons are not auto-default, so Enter is not turned into a button click by the dialog;
    // eventFilter gives Enter its own meaning on the keyword box and the grid.
    btnFind->setAutoDefault(false);
    bar->addWidget(fieldLabel);
    bar->addWidget(cbbField);
    bar->addSpacing(8);
    bar->addWidget(keyLabel);
    bar->addWidget(edtKey);
    bar->addWidget(btnFind);
    bar->addStretch();

    trvClass = new QTreeWidget(this);
    trvClass->setObjectName(QStringLiteral("trvClass"));
    trvClass->setHeaderHidden(true);
    trvClass->setEditTriggers(QAbstractItemView::NoEditTriggers);

    gdGrid = new LtGrid(this);
    gdGrid->setObjectName(QStringLiteral("gdGrid"));
    gdGrid->setFooterVisible(false);
    gdGrid->setMasks(DisplayMasks::of(dm.settings()));

    // Kept in m_right so a concrete picker can add panes under the list through rightSide.
    m_right = new QSplitter(Qt::Vertical, this);
    m_right->setChildrenCollapsible(false);
    m_right->addWidget(gdGrid);
    auto *sides = new QSplitter(Qt::Horizontal, this);
    sides->setObjectName(QStringLiteral("sides"));
    sides->setChildrenCollapsible(false);
    sides->addWidget(trvClass);
    sides->addWidget(m_right);
    // Extra width goes to the list side; the tree starts at 160 and the list side at 700.
    sides->setStretchFactor(1, 1);
    sides->setSizes({ 160, 700 });

    const auto makeButton = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        return b;
    };
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    btnSelect = makeButton(QStringLiteral("btnSelect"), QStringLiteral("选中(&S)"));
    btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("增加(&A)"));
    btnOut = makeButton(QStringLiteral("btnOut"), QStringLiteral("返回(&E)"));
    // Kept in m_buttons so a concrete picker can add its own buttons through buttonBar.
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(lblHint);
    m_buttons->addStretch();
    m_buttons->addWidget(btnSelect);
    m_buttons->addWidget(btnAdd);
    m_buttons->addWidget(btnOut);

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addWidget(sides, 1);
    root->addLayout(m_buttons);

    for (const SearchField &f : Pickers::searchFields(kind))
        cbbField->addField(f);
    // No field is preselected, so unless the user picks one, btnFindClick passes an empty caption
    // to keywordCondition.
    cbbField->setCurrentIndex(-1);
    connect(cbbField, &FieldComboBox::aboutToShowPopup, this, [this] {
        // The field list is rebuilt from Pickers::searchFields each time the popup opens.
        cbbField->clearFields();
        for (const SearchField &f : Pickers::searchFields(m_kind))
            cbbField->addField(f);
    });
    connect(cbbField, &FieldComboBox::enterPressed, this, [this] { edtKey->setFocus(Qt::TabFocusReason); });
    connect(btnFind, &QPushButton::clicked, this, &TfrmSelectBase::btnFindClick);
    // Picking a tree node relists that class; FormShow blocks the tree's signals while building it
    // so this does not fire once per inserted node.
    ClassTreeView::onSelected(trvClass, this, [this] { trvClassChange(); });
    connect(btnSelect, &QPushButton::clicked, this, &TfrmSelectBase::btnSelectClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectBase::btnAddClick);
    connect(btnOut, &QPushButton::clicked, this, &TfrmSelectBase::btnOutClick);
    // A double-click and Enter on the grid (through eventFilter) both go to RowActivated, which by
    // default chooses.
    connect(gdGrid, &LtGrid::rowDoubleClicked, this, [this] { RowActivated(); });
    edtKey->installEventFilter(this);
    gdGrid->view()->installEventFilter(this);
}

void TfrmSelectBase::setColumns(const GridColumns &columns)
{
    gdGrid->setColumns(columns);
}

void TfrmSelectBase::showEvent(QShowEvent *event)
{
    TfrmBaseDialog::showEvent(event);
    FormShow();
}

void TfrmSelectBase::FormShow()
{
    // showEvent runs on every show; the tree, the first list and the layout are set up only once.
    if (m_shown)
        return;
    m_shown = true;
    // Without an open connection the tree and list stay empty, and because m_shown is already set,
    // later shows do not try again.
    if (!m_dm.isOpen()) {
        ShowError(QStringLiteral("连接数据源失败，请重试。"));
        return;
    }
    {
        const QSignalBlocker quiet(trvClass);
        ClassTreeView::build(m_dm, Pickers::classTable(m_kind), trvClass);
    }
    trvClassChange();
    // Read from the same appPath and object name that done writes to.
    gdGrid->restoreLayout(m_dm.settings().appPath, objectName());
    gdGrid->view()->setFocus();
    AfterShow();
}

bool TfrmSelectBase::HasCurrentRow(const QString &emptyMessage) const
{
    // All three checks are needed: a closed grid, an empty one, or one without a current row each
    // lead to the warning and false.
    if (gdGrid->isOpen() && !gdGrid->isEmpty() && gdGrid->currentRow() >= 0)
        return true;
    ShowWarning(emptyMessage);
    return false;
}

void TfrmSelectBase::done(int result)
{
    // Saved before the base class closes the dialog, on accept, reject or any other close.
    gdGrid->saveLayout(m_dm.settings().appPath, objectName());
    TfrmBaseDialog::done(result);
}

bool TfrmSelectBase::OpenList(const Condition &condition)
{
    const BusyCursor busy;
    // Closing first means a failed open leaves the list closed; ListChanged still runs, so
    // overrides must cope with a closed grid.
    gdGrid->close();
    bool ok = true;
    try {
        gdGrid->open(m_dm.db(), ListQuery { Pickers::baseSelect(m_kind), {}, condition, {} });
    } catch (const LtError &e) {
        ShowError(e.message());
        ok = false;
    }
    ListChanged();
    return ok;
}

void TfrmSelectBase::trvClassChange()
{
    // With no node selected the current list is left as it is.
    const std::optional<ClassNode> node = ClassTreeView::selected(trvClass);
    if (!node)
        return;
    // The try also covers building the condition, whose errors are shown like a query error.
    try {
        OpenList(Pickers::classCondition(m_dm, m_kind, node->mainId));
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

void TfrmSelectBase::btnFindClick()
{
    const SearchField *field = cbbField->currentField();
    // A missing field is passed as an empty caption; keywordCondition decides whether field and
    // keyword are acceptable.
    const SearchCondition search
        = Pickers::keywordCondition(m_dm.dialect(), m_kind, field ? field->caption : QString(), edtKey->text());
    if (!search.ok()) {
        ShowWarning(search.error);
        // When the complaint is the missing field, the field list is opened for the user; for any
        // other complaint focus goes back to the keyword.
        if (search.error == Pickers::Messages::ChooseField)
            cbbField->showPopup();
        else
            edtKey->setFocus(Qt::OtherFocusReason);
        return;
    }
    OpenList(search.condition);
}

void TfrmSelectBase::btnAddClick()
{
    // Adding from a picker needs the add right of the page the record belongs to.
    if (!AccessRights::mayUse(m_dm, addPageOf(m_kind), QStringLiteral("btnAdd")))
        return;
    // The result of AddRecord is not used: the list is reopened with an empty condition, listing
    // every record whatever class is selected in the tree.
    AddRecord();
    OpenList({});
}

bool TfrmSelectBase::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnter(event)) {
        if (watched == edtKey) {
            // Enter searches and leaves the keyword selected for the next one.
            btnFindClick();
            // The keyword is only reselected while the dialog is still shown after the search.
            if (isVisible()) {
                edtKey->selectAll();
                edtKey->setFocus(Qt::OtherFocusReason);
            }
            // Returning true consumes the key so the dialog does no handling of its own for it.
            return true;
        }
        if (watched == gdGrid->view()) {
            // Enter on the grid acts like a double-click on the current row.
            RowActivated();
            return true;
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}
