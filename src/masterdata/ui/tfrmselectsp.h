#pragma once

#include "tfrmselectbase.h"

// The goods picker of the report filters: one goods style.
class TfrmSelectSp : public TfrmSelectBase
{
    Q_OBJECT
public:
    explicit TfrmSelectSp(Tdm &dm, QWidget *parent = nullptr);

    // The chosen style's code after the modal call; empty when nothing was chosen.
    QString GetSpCode() const { return FstrSpCode.trimmed(); }

protected:
    void Choose() override;
    bool AddRecord() override;

private:
    QString FstrSpCode;
};
