#pragma once

#include "classtree.h"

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

} // namespace ClassTreeView
