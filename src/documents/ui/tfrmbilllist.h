#pragma once

#include "documentkinds.h"
#include "tfrmbasedataleftmanager.h"

#include <functional>

// The list page of a document kind (采购入库单管理, 销售出库单管理, ...): one page,
// configured by the kind's row of the kinds table and its list configuration.
// Modify, delete, audit and un-audit go through the bill store and the posting
// routine, which check the stored state again, so a bill changed by another
// station meanwhile is refused with the page's message.
class TfrmBillList : public TfrmBaseDataLeftManager
{
    Q_OBJECT
public:
    TfrmBillList(Tdm &dm, BillKind kind, QWidget *parent = nullptr);

    const DocumentKind &kind() const { return m_kind; }
    // The selected bill's number; empty when the list is empty.
    QString currentBillCode() const;

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void PrintRecord() override;
    void ConfirRecord() override;
    void CancelRecord() override;

protected:
    // The audit routine of the kind: stock posting here; the money documents'
    // pages settle instead.
    virtual void auditStored(const QString &billCode);
    virtual void unauditStored(const QString &billCode);

private:
    bool currentAudited() const;
    // The selected bill's number, or empty after the page's warning: no row,
    // an audited bill where `audited` is given, a blank number.
    QString openableBill(const QString &noRow, const QString &audited) const;
    void openEditor(const std::function<void()> &open);
    // Runs the search again and selects the bill.
    void reloadAt(const QString &billCode);

    const DocumentKind &m_kind;
};

// The document list pages under their menu items.
void registerDocumentPages();
