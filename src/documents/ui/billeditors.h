#pragma once

#include "documentkinds.h"

#include <QString>

class QWidget;
class Tdm;

// Opening the bill editor of a kind in its three modes; each call shows the
// editor modally and frees it afterwards.
namespace BillEditors {
// A new bill; true when at least one bill was saved.
bool add(Tdm &dm, BillKind kind, QWidget *parent);
// An unaudited bill; true when it was saved.
bool edit(Tdm &dm, BillKind kind, const QString &billCode, QWidget *parent);
void view(Tdm &dm, BillKind kind, const QString &billCode, QWidget *parent);
} // namespace BillEditors
