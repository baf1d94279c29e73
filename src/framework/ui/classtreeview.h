#pragma once

#include "classtree.h"

#include <QObject>
#include <functional>
#include <optional>

class QTreeWidget;
class Tdm;

// The tree widgets of the class trees: manager pages, picker, list-page trees.
namespace ClassTreeView {

// Clears the tree and fills it under the root "所有类别", expanded, root selected.
void fill(QTreeWidget *tree, const QList<ClassNode> &classes);
// Loads the table and fills the tree; a database error is shown and the tree stays.
void build(Tdm &dm, const ClassTable &table, QTreeWidget *tree);
// The selected node as a class (the root has MainID 0); nullopt when none is selected.
std::optional<ClassNode> selected(const QTreeWidget *tree);
// Selects the node of a class; false when it is not in the tree.
bool select(QTreeWidget *tree, int mainId);
// Reloads the tree and selects the class that was selected, or the root when that
// class is gone (then false). Emits no signal of the tree.
bool rebuild(Tdm &dm, const ClassTable &table, QTreeWidget *tree);
// Runs `action` when the operator selects another node, by mouse or by key. A
// click makes the item current before it selects it, so the current item alone
// would still name the old selection.
void onSelected(QTreeWidget *tree, QObject *context, const std::function<void()> &action);

} // namespace ClassTreeView

// Tells every open tree of a class table that its classes changed (added in the
// class picker of an editor, in the class manager), so pages show them at once.
class ClassTreeChanges : public QObject
{
    Q_OBJECT
public:
    static ClassTreeChanges &instance();
    void announce(const QString &classTable) { emit changed(classTable); }

signals:
    void changed(const QString &classTable);
};
