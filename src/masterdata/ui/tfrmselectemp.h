#pragma once

#include "tfrmselectbase.h"

// The employee picker: one employee in service.
class TfrmSelectEmp : public TfrmSelectBase
{
    Q_OBJECT
public:
    explicit TfrmSelectEmp(Tdm &dm, QWidget *parent = nullptr);

    // The chosen employee's name after the modal call; empty when nothing was chosen.
    QString GetEmpCode() const { return FstrEmpCode.trimmed(); }

protected:
    void Choose() override;
    bool AddRecord() override;

private:
    QString FstrEmpCode;
};
