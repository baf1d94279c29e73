/*
 * Fills a QTreeWidget from class rows and maps the selection back to a ClassNode. Each item
 * carries its class key and its parent key in two user roles; the root has key 0 and parent -1.
 * rebuild saves the selected key, refills the tree with its signals blocked, and selects that key
 * again. ClassTreeChanges is a single function-local instance that relays change notices by class
 * table name.
 */
#include "classtreeview.h"

#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QHash>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace ClassTreeView {

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr int ParentRole = Qt::UserRole + 1;
} // namespace

void fill(QTreeWidget *tree, const QList<ClassNode> &classes)
{
    // Painting is off while the tree is cleared and filled, so it is not redrawn for each item,
    // and is turned back on at the end.
    tree->setUpdatesEnabled(false);
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, { ClassTree::RootText });
    root->setData(0, KeyRole, 0);
    root->setData(0, ParentRole, -1);
    QHash<int, QTreeWidgetItem *> nodes;
    for (const ClassNode &c : classes) {
        // Rows come in key order, so a parent is already there; an orphan goes under the root.
        QTreeWidgetItem *parent = c.parentId == 0 ? root : nodes.value(c.parentId, root);
        auto *item = new QTreeWidgetItem(parent, { c.name });
        item->setData(0, KeyRole, c.mainId);
        item->setData(0, ParentRole, c.parentId);
        nodes.insert(c.mainId, item);
    }
    tree->expandAll();
    tree->setCurrentItem(root);
    tree->setUpdatesEnabled(true);
}

void build(Tdm &dm, const ClassTable &table, QTreeWidget *tree)
{
    try {
        fill(tree, ClassTree::load(dm, table));
    } catch (const LtError &e) {
        ShowError(e.message());
    }
}

std::optional<ClassNode> selected(const QTreeWidget *tree)
{
    const QTreeWidgetItem *item = tree->currentItem();
    // A current item that is not selected counts as no selection.
    if (!item || !item->isSelected())
        return std::nullopt;
    const int key = item->data(0, KeyRole).toInt();
    // For the root, the stored parent -1 and the root text become parent 0 and an empty name.
    return ClassNode { key, key == 0 ? 0 : item->data(0, ParentRole).toInt(), key == 0 ? QString() : item->text(0) };
}

bool select(QTreeWidget *tree, int mainId)
{
    // Walks the whole tree, and the first item with that key wins; key 0 selects the root.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, KeyRole).toInt() == mainId) {
            tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

bool rebuild(Tdm &dm, const ClassTable &table, QTreeWidget *tree)
{
    const std::optional<ClassNode> before = selected(tree);
    // The blocker lasts through the refill and the reselection, so neither emits
    // itemSelectionChanged.
    const QSignalBlocker quiet(tree);
    build(dm, table, tree);
    // With no selection before, this returns false and the root that fill made current stays.
    return before && select(tree, before->mainId);
}

void onSelected(QTreeWidget *tree, QObject *context, const std::function<void()> &action)
{
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, context, action);
}

} // namespace ClassTreeView

ClassTreeChanges &ClassTreeChanges::instance()
{
    // Created on first call and shared by every caller.
    static ClassTreeChanges changes;
    return changes;
}
