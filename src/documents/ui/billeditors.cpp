/*
 * Opens bill editors for the list pages. create picks the window for a kind: a goods editor built
 * in here, a factory registered for the kind, or the base editor. add, edit and view each own the
 * created window through a unique_ptr for one modal session and delete it on return.
 */
#include "billeditors.h"

#include "tfrmpricedbills.h"
#include "tfrmwarehousebills.h"

#include <map>
#include <memory>

namespace BillEditors {

namespace {
std::map<BillKind, Factory> &factories()
{
    // A function-local static, built on first use. Registering a kind again replaces its earlier
    // factory.
    static std::map<BillKind, Factory> registered;
    return registered;
}
} // namespace

void registerEditor(BillKind kind, Factory factory)
{
    factories()[kind] = std::move(factory);
}

TfrmBaseBillInput *create(Tdm &dm, BillKind kind, QWidget *parent)
{
    switch (kind) {
    // The built-in kinds are matched before the registry is consulted, so a factory registered for
    // one of them is never used.
    case BillKind::CKJH: return new TfrmCKJHBill(dm, parent);
    case BillKind::CKTH: return new TfrmCKTHBill(dm, parent);
    case BillKind::SXCH: return new TfrmSXCHBill(dm, parent);
    case BillKind::SXTH: return new TfrmSXTHBill(dm, parent);
    case BillKind::SPRK: return new TfrmSPRKBill(dm, parent);
    case BillKind::SPCK: return new TfrmSPCKBill(dm, parent);
    case BillKind::KCPD: return new TfrmKCPDBill(dm, parent);
    case BillKind::CKDB: return new TfrmCKDBBill(dm, parent);
    default: {
        const auto found = factories().find(kind);
        // A kind with neither a built-in window nor a factory gets the base editor, told its kind.
        return found != factories().end() ? found->second(dm, parent) : new TfrmBaseBillInput(dm, kind, parent);
    }
    }
}

bool add(Tdm &dm, BillKind kind, QWidget *parent)
{
    std::unique_ptr<TfrmBaseBillInput> editor(create(dm, kind, parent));
    // If the editor refuses to start, it is deleted without being shown and nothing counts as
    // saved.
    if (!editor->AddRecord())
        return false;
    editor->exec();
    // savedSomething is read after exec, while the unique_ptr still holds the window.
    return editor->savedSomething();
}

bool edit(Tdm &dm, BillKind kind, const QString &billCode, QWidget *parent)
{
    std::unique_ptr<TfrmBaseBillInput> editor(create(dm, kind, parent));
    if (!editor->EditRecord(billCode))
        return false;
    editor->exec();
    return editor->savedSomething();
}

void view(Tdm &dm, BillKind kind, const QString &billCode, QWidget *parent)
{
    std::unique_ptr<TfrmBaseBillInput> editor(create(dm, kind, parent));
    if (editor->ViewRecord(billCode))
        editor->exec();
}

} // namespace BillEditors
