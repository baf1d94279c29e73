#include "billeditors.h"

#include "userdialogs.h"

// Placeholder until the bill editor window lands.
namespace BillEditors {
bool add(Tdm &, BillKind, QWidget *)
{
    ShowInfo(QStringLiteral("单据编辑窗口尚未完成。"));
    return false;
}
bool edit(Tdm &dm, BillKind kind, const QString &, QWidget *parent) { return add(dm, kind, parent); }
void view(Tdm &dm, BillKind kind, const QString &, QWidget *parent) { add(dm, kind, parent); }
} // namespace BillEditors
