/*
 * A modal picker that shows one class table as a tree and returns the chosen class as text.
 * prepare records the table name, clears the previous result and builds the tree; ShowMe then runs
 * the dialog. The three edit buttons each call a ClassTree routine on the selected node, guarded
 * by the class manager's right for the matching control; when the routine reports a change, the
 * tree is rebuilt and the change is announced for that table. choose stores the text and accepts,
 * cancel empties it and rejects, and selectClass wraps the whole round trip.
 */
#include "tfrmclassselect.h"

#include "accessrights.h"
#include "classtree.h"
#include "classtreeview.h"
#include "lterror.h"
#include "tfrmbaseinfoclass.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmClassSelect::TfrmClassSelect(Tdm &dm, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmClassSelect"));
    setWindowTitle(QStringLiteral("类别选择"));
    resize(360, 440);
    auto *layout = new QVBoxLayout(this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // Names cannot be edited in place; renaming goes only through the 修改选中分类 button and its right.
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(TreeView1, 1);

    const auto makeButton = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // No button is auto-default, so Return never presses one; keyPressEvent decides what
        // Return does instead.
        b->setAutoDefault(false);
        return b;
    };
    auto *edits = new QHBoxLayout;
    QPushButton *top = makeButton(QStringLiteral("BitBtn1"), QStringLiteral("新增顶级分类"));
    QPushButton *sub = makeButton(QStringLiteral("BitBtn2"), QStringLiteral("新增下级分类"));
    QPushButton *mod = makeButton(QStringLiteral("BitBtn3"), QStringLiteral("修改选中分类"));
    edits->addWidget(top);
    edits->addWidget(sub);
    edits->addWidget(mod);
    layout->addLayout(edits);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    QPushButton *yes = makeButton(QStringLiteral("btnYes"), QStringLiteral("选择当前分类"));
    QPushButton *no = makeButton(QStringLiteral("btnNo"), QStringLiteral("关闭"));
    closing->addWidget(yes);
    closing->addWidget(no);
    layout->addLayout(closing);

    // A change of the classes needs the right of the class manager's button that
    // makes the same change, checked as it runs.
    const auto edit = [this](const char *control,
                          bool (*routine)(Tdm &, const ClassTable &, const std::optional<ClassNode> &)) {
        // The right is read on each click, against the menu item of the class page for this table;
        // when it is denied, the routine never runs.
        if (!AccessRights::mayUse(m_dm, classPageMenu(FTableName), QLatin1String(control)))
            return;
        try {
            // The routine receives the selection, which may be empty. Only a true result triggers
            // the rebuild and the announcement, so a cancelled edit leaves the tree as it is.
            if (routine(m_dm, ClassTree::table(FTableName), ClassTreeView::selected(TreeView1))) {
                rebuild();
                // The announcement comes after the rebuild, so this dialog already shows the
                // change when other listeners react to it.
                ClassTreeChanges::instance().announce(FTableName);
            }
        } catch (const LtError &e) {
            ShowError(e.message());
        }
    };
    // 新增顶级分类 runs ClassTree::addSibling on the selected node under the btnAdd right; 新增下级分类 uses
    // addChild with btnAddSub, and 修改选中分类 uses rename with btnMod.
    connect(top, &QPushButton::clicked, this, [edit] { edit("btnAdd", &ClassTree::addSibling); });
    connect(sub, &QPushButton::clicked, this, [edit] { edit("btnAddSub", &ClassTree::addChild); });
    connect(mod, &QPushButton::clicked, this, [edit] { edit("btnMod", &ClassTree::rename); });
    connect(yes, &QPushButton::clicked, this, &TfrmClassSelect::choose);
    connect(no, &QPushButton::clicked, this, &TfrmClassSelect::cancel);
    // Double-clicking a node goes through the same checks as the 选择当前分类 button.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TfrmClassSelect::choose);
}

void TfrmClassSelect::prepare(const QString &classTableName)
{
    FTableName = classTableName;
    // Clearing the result means a reused dialog never returns the class chosen in an earlier run.
    FClass.clear();
    rebuild();
}

void TfrmClassSelect::ShowMe(const QString &classTableName)
{
    prepare(classTableName);
    exec();
}

void TfrmClassSelect::rebuild()
{
    try {
        ClassTreeView::build(m_dm, ClassTree::table(FTableName), TreeView1);
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

void TfrmClassSelect::choose()
{
    const std::optional<ClassNode> node = ClassTreeView::selected(TreeView1);
    // No selection, or a non-root node without a name, is asked to choose again; the root is
    // handled separately because it has its own message.
    if (!node || (!node->isRoot() && node->name.isEmpty())) {
        ShowInfo(QStringLiteral("请选择。"));
        return;
    }
    if (node->isRoot()) {
        ShowInfo(QStringLiteral("顶级分类不能选择。"));
        return;
    }
    // The result is whatever ClassTree::classText builds from the node's mainId and name; accept
    // then ends exec with that text in place.
    FClass = ClassTree::classText(node->mainId, node->name);
    accept();
}

void TfrmClassSelect::cancel()
{
    // Closing empties the result, so GetClass returns empty even if a class was chosen earlier.
    FClass.clear();
    reject();
}

void TfrmClassSelect::keyPressEvent(QKeyEvent *event)
{
    // Enter in the tree chooses rather than moving on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && TreeView1->hasFocus()) {
        choose();
        return;
    }
    TfrmBaseDialog::keyPressEvent(event);
}

QString selectClass(Tdm &dm, const QString &classTableName, QWidget *parent)
{
    // The dialog lives on the stack; its result is read after exec returns and before the dialog
    // is destroyed.
    TfrmClassSelect dialog(dm, parent);
    dialog.ShowMe(classTableName);
    return dialog.GetClass();
}
