#pragma once

#include "tfrmbasebillinput.h"

// The purchase and sales documents: the priced layout with partner, totals and
// invoice number. Each is the base configured by its kind; the classes exist so
// that rights, layout files and callers can name them.
class TfrmCKJHBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmCKJHBill(Tdm &dm, QWidget *parent = nullptr) : TfrmBaseBillInput(dm, BillKind::CKJH, parent) { }
};

class TfrmCKTHBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmCKTHBill(Tdm &dm, QWidget *parent = nullptr) : TfrmBaseBillInput(dm, BillKind::CKTH, parent) { }
};

class TfrmSXCHBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmSXCHBill(Tdm &dm, QWidget *parent = nullptr) : TfrmBaseBillInput(dm, BillKind::SXCH, parent) { }
};

class TfrmSXTHBill : public TfrmBaseBillInput
{
    Q_OBJECT
public:
    explicit TfrmSXTHBill(Tdm &dm, QWidget *parent = nullptr) : TfrmBaseBillInput(dm, BillKind::SXTH, parent) { }
};
