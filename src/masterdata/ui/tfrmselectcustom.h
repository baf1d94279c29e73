#pragma once

#include "tfrmselectbase.h"

// The partner picker: one customer or supplier in use.
class TfrmSelectCustom : public TfrmSelectBase
{
    Q_OBJECT
public:
    explicit TfrmSelectCustom(Tdm &dm, QWidget *parent = nullptr);

    // "code)name" of the chosen partner after the modal call; empty when the user went back.
    QString GetCusCode() const { return FstrCusCode.trimmed(); }

protected:
    void Choose() override;
    // Going back forgets the choice: the caller's partner box is emptied.
    void Back() override;
    bool AddRecord() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString FstrCusCode;
};
