#pragma once

#include "documentkinds.h"

#include <QString>

#include <functional>

class QWidget;
class Tdm;
class TfrmBaseBillInput;

// How the list pages open the bill editor of a kind. Each call shows the editor
// modally and returns when it is closed; add and edit return true when something
// was stored meanwhile (the list then refreshes).
namespace BillEditors {
bool add(Tdm &dm, BillKind kind, QWidget *parent);
bool edit(Tdm &dm, BillKind kind, const QString &billCode, QWidget *parent);
void view(Tdm &dm, BillKind kind, const QString &billCode, QWidget *parent);

// The editor window of a kind, not yet opened (tests and the colour × size entry).
TfrmBaseBillInput *create(Tdm &dm, BillKind kind, QWidget *parent);

// Editors of kinds whose windows live in a library above this one (the money
// documents); registered once at start-up, before any page opens.
using Factory = std::function<TfrmBaseBillInput *(Tdm &, QWidget *)>;
void registerEditor(BillKind kind, Factory factory);
} // namespace BillEditors
