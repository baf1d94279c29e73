#pragma once

class QWidget;
class Tdm;

// The master-data editors opened in add mode from elsewhere (pickers, document
// entry). Each returns true when at least one record was stored.
namespace RecordEditors {
bool addGoods(Tdm &dm, QWidget *parent);
bool addPartner(Tdm &dm, QWidget *parent);
bool addEmployee(Tdm &dm, QWidget *parent);
} // namespace RecordEditors
