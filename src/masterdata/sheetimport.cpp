#include "sheetimport.h"

#include "lterror.h"

namespace SheetImport {

const TargetInfo &info(Target t)
{
    static const TargetInfo infos[3]{};
    return infos[int(t)];
}

Mapping propose(Target, const QStringList &, const Mapping &) { return {}; }
Mapping remembered(const IniFile &, Target) { return {}; }
void remember(IniFile &, Target, const Mapping &) {}
QStringList classItems(const Tdm &, Target) { return {}; }
int classIdOf(const QString &) { return 0; }
Missing firstMissing(Target, const Mapping &, const Choices &) { return {}; }
Plan check(const Tdm &, Target t, const SheetTable &, const Mapping &, const Choices &, bool addMissing)
{
    Plan p;
    p.target = t;
    p.addMissing = addMissing;
    return p;
}
int write(Tdm &, const Plan &, const QString &, const QDateTime &) { throw LtError(QStringLiteral("未完成")); }
SheetTable problemTable(const Plan &) { return {}; }

} // namespace SheetImport
