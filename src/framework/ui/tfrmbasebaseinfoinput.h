#pragma once

#include "optype.h"
#include "tfrmbaseinput.h"

// Master-data record editor in one of three modes. A concrete editor adds its fields,
// overrides CheckRecord, SaveAddRecord and SaveEditRecord, and in its mode operations
// calls the base operation, loads its fields and then showModal().
//
// Save: CheckRecord (false ends the save; it showed its own warning), then by mode
// SaveAddRecord (true: "saved", inputs cleared for the next record) or SaveEditRecord
// (true: "saved", the dialog closes). An LtError escaping either is shown as the
// save's failure and the dialog keeps its inputs.
class TfrmBaseBaseInfoInput : public TfrmBaseInput
{
    Q_OBJECT
public:
    explicit TfrmBaseBaseInfoInput(QWidget *parent = nullptr);

    TOpType mode() const { return FOpt; }

    virtual bool SaveAddRecord() { return true; }
    virtual bool SaveEditRecord() { return true; }
    virtual bool CheckRecord() { return true; }
    virtual void AddRecord();
    virtual void EditRecord(const QString &code);
    virtual void ViewRecord(const QString &code);

    // Shows the dialog modally; returns when it closes.
    int showModal();

    // Empties every edit of the editor (check boxes and combo boxes are the editor's own).
    virtual void ClearInputs();
    // Disables everything but 关闭 and 打印.
    void SetViewMode();

public slots:
    void btnAddClick();
    void btnSaveClick();

protected:
    // A failed check: the warning, focus on the field, its text selected when asked.
    bool refuse(QWidget *field, const QString &message, bool selectText = false);
    // The code proposed for the next new record (customers, employees); empty: none.
    virtual QString NextAutoCode() const { return {}; }
    // A failure inside a store operation: the warning "提示：" + text.
    bool storeFailed(const QString &text);

    TOpType FOpt = TOpType::otAdd;
};
