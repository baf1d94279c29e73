/*
 * Imports goods, partners or employees from a spreadsheet sheet into their tables, in three steps.
 * info() describes each target: its fields, the choices the dialog needs and its messages.
 * propose(), remembered() and remember() pair target columns with sheet headings and keep those
 * pairings in the ini file. check() walks the sheet through a Rows::Reader into a Plan of records
 * and problems without touching the database; write() then inserts the plan's records, and
 * problemTable() lays out its problems as a sheet. The Rows helpers turn cells into text, numbers
 * and dates and gather each problem under its sheet row.
 */
#include "sheetimport.h"

#include "classtree.h"
#include "inifile.h"
#include "partners.h"
#include "pinyincodes.h"
#include "schema.h"
#include "sheetimportrows.h"
#include "sql.h"
#include "tdm.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace SheetImport {

namespace {

// Ini section for remembered headings; each key is the target's prefix plus a column, e.g.
// "Goods.SpCode".
const QString kSection = QStringLiteral("ExcelImport");
const QString kHelpTemplate = QStringLiteral("格式必须按照模版中的格式设置，请选择“打开导入模板”按钮");

// A required field; firstMissing returns its message when the field has no heading mapped.
Field req(const char *control, const char *label, const char *column, const char *message)
{
    return { QString::fromUtf8(control), QString::fromUtf8(label), QString::fromUtf8(column), true,
        QString::fromUtf8(message) };
}

Field opt(const char *control, const char *label, const char *column)
{
    return { QString::fromUtf8(control), QString::fromUtf8(label), QString::fromUtf8(column), false, {} };
}

TargetInfo partnersInfo()
{
    TargetInfo i;
    i.target = Target::Partners;
    i.objectName = QStringLiteral("TfrmExcelToCustom");
    i.caption = QStringLiteral("往来单位EXCEL文件导入");
    i.groupCaption = QStringLiteral("请选择与系统往来单位表对应的字段");
    i.table = QStringLiteral("ZlCustom");
    i.classTable = QStringLiteral("ZlCustomClass");
    i.templateBase = QStringLiteral("往来单位模板");
    i.fields = { req("cbbCode", "单位编码", "CusCode", "请选择单位编码对应的EXCEL列。"),
        req("cbbName", "单位名称", "CusName", "请选择单位名称对应的EXCEL列。"), opt("cbbMan", "联系人", "CusMan"),
        opt("cbbJK", "参考折扣", "CusPrice"), opt("cbbPhone", "联系电话", "CusPhone"),
        opt("cbbAddr", "联系地址", "CusAddr"), opt("cbbEmail", "电子邮箱", "CusEmail"), opt("cbbFax", "传真", "CusFax"),
        opt("cbbURL", "网址", "CusUrl"), opt("cbbBank", "开户行", "CusBank"), opt("cbbTax", "税号", "CusTaxNo"),
        opt("cbbBankNo", "帐号", "CusAccNo"), opt("cbbNote", "备注", "CusNote") };
    // Items stay empty: the class is judged by choices.classId > 0 in firstMissing, not by
    // chosen().
    i.classChoice = { QStringLiteral("cbbClass"), QStringLiteral("所属类别"), {},
        QStringLiteral("请选择往来单位类别，如果没有单位类别请在基础资料中新增。") };
    // chosen() compares the trimmed choice with these texts exactly, and that trimmed text is what
    // checkPersons stores as the state.
    i.stateChoice = { QStringLiteral("cbbState"), QStringLiteral("使用状态"),
        { QStringLiteral("启用"), QStringLiteral("停用") }, QStringLiteral("请选择往来单位的使用状态。") };
    i.helpLines = { QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的往来单位信息文件，"), kHelpTemplate,
        QStringLiteral("查看模版，其中单位编码，单位名称，所属类别，使用状态为必选项。"),
        QStringLiteral("请检查待导入的资料文件是否规范，单位编码具有唯一性，不能重复。") };
    i.success = QStringLiteral("导入往来单位资料成功。");
    i.failurePrefix = QStringLiteral("导入往来单位资料失败：");
    return i;
}

TargetInfo goodsInfo()
{
    TargetInfo i;
    i.target = Target::Goods;
    i.objectName = QStringLiteral("TfrmExcelToSp");
    i.caption = QStringLiteral("商品资料EXCEL文件导入");
    i.groupCaption = QStringLiteral("请选择与系统商品表对应的字段");
    i.table = QStringLiteral("ZlSpInfo");
    i.classTable = QStringLiteral("ZlSpClass");
    i.templateBase = QStringLiteral("商品资料模板");
    i.fields = { req("cbbSpCode", "商品编码", "SpCode", "请选择商品编码对应的EXCEL列。"),
        opt("cbbSpSn", "商品条码", "SpSN"), req("cbbSpName", "商品名称", "SpName", "请选择商品名称对应的EXCEL列。"),
        opt("cbbSpKg", "商品规格", "SpKg"), opt("cbbSpPinPai", "商品品牌", "SpPinPai"),
        opt("cbbSpColor", "商品颜色", "SpColor"), opt("cbbSpSize", "商品尺码", "SpSize"),
        opt("cbbSpDw", "计量单位", "SpDw"), opt("cbbSpInPrice", "预设进价", "SpPrice"),
        opt("cbbSpOutPrice", "预设售价", "SpOutPrice"), opt("cbbSpNote", "备注", "SpNote") };
    i.classChoice = { QStringLiteral("cbbSpClass"), QStringLiteral("所属类别"), {},
        QStringLiteral("请选择商品类别，如果没有商品类别请在商品资料中新增。") };
    i.stateChoice = { QStringLiteral("cbbSpState"), QStringLiteral("使用状态"),
        { QStringLiteral("启用"), QStringLiteral("停用") }, QStringLiteral("请选择商品的使用状态。") };
    // Only goods has a rule choice, and firstMissing never looks at it.
    i.ruleChoice = { QStringLiteral("cbbSpSnKj"), QStringLiteral("条码规则"), Goods::ruleTexts(),
        QStringLiteral("请选择条码规则。") };
    i.helpLines = { QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的商品文件，"), kHelpTemplate,
        QStringLiteral("查看模版，其中商品编码，商品名称，所属类别，使用状态为必填项。"),
        QStringLiteral("请检查待导入的商品资料文件是否规范，商品编码具有唯一性，不能重复。") };
    i.success = QStringLiteral("导入商品资料成功。");
    i.failurePrefix = QStringLiteral("导入商品资料失败：");
    return i;
}

TargetInfo employeesInfo()
{
    TargetInfo i;
    i.target = Target::Employees;
    i.objectName = QStringLiteral("TfrmExceltoEmp");
    i.caption = QStringLiteral("职员信息EXCEL文件导入");
    i.groupCaption = QStringLiteral("请选择与系统职员表对应的字段");
    i.table = QStringLiteral("ZlEmployee");
    i.classTable = QStringLiteral("ZlEmployeeClass");
    i.templateBase = QStringLiteral("职员模板");
    i.fields = { req("cbbCode", "工号", "EmpCode", "请选择工号对应的EXCEL列。"),
        req("cbbName", "姓名", "EmpName", "请选择姓名对应的EXCEL列。"), opt("cbbPhone", "联系电话", "EmpPhone"),
        opt("cbbAddr", "联系地址", "EmpAddr"), opt("cbbDate", "入职日期", "EmpInDate"),
        opt("cbbNote", "备注", "EmpNote") };
    // Only employees set a sex choice; the other targets leave its control empty, so firstMissing
    // skips the check.
    i.sexChoice = { QStringLiteral("cbbSex"), QStringLiteral("姓别"),
        { QStringLiteral("男性"), QStringLiteral("女性"), QStringLiteral("未知") },
        QStringLiteral("请选择性别对应的EXCEL列。") };
    i.classChoice = { QStringLiteral("cbbClass"), QStringLiteral("所属类别"), {},
        QStringLiteral("请选择职员类别，如果没有职员类别请在类别资料中新增。") };
    i.stateChoice = { QStringLiteral("cbbState"), QStringLiteral("使用状态"),
        { QStringLiteral("在职"), QStringLiteral("离职") }, QStringLiteral("请选择职员的在职状态。") };
    i.helpLines = { QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的职员信息文件，"), kHelpTemplate,
        QStringLiteral("查看模版，其中工号，姓名，性别，所属类别，使用状态为必填项。"),
        QStringLiteral("请检查待导入的资料文件是否规范，工号具有唯一性，不能重复。") };
    i.success = QStringLiteral("导入职员信息成功。");
    i.failurePrefix = QStringLiteral("导入职员信息失败：");
    return i;
}

// Employees leaves the switch by break instead of a default, so each enum value is named and the
// function still returns on every path.
QString keyPrefix(Target t)
{
    switch (t) {
    case Target::Goods:
        return QStringLiteral("Goods.");
    case Target::Partners:
        return QStringLiteral("Partners.");
    case Target::Employees:
        break;
    }
    return QStringLiteral("Employees.");
}

// Exact, case-sensitive match after trimming; an empty value matches only if an item is empty.
bool chosen(const Choice &c, const QString &value)
{
    return c.items.contains(value.trimmed());
}

// What tells partners and employees apart in the check: the table, the text columns
// (stored trimmed or as the sheet has them) and the one column with its own kind.
struct PersonColumns
{
    const PartnerTable &table;
    // The flag picks how a text is stored: CusBank goes in trimmed, while CusMan keeps its spaces
    // as the sheet has them.
    QList<QPair<QString, bool>> texts; // column, trimmed
    QString requiredCode, requiredName;
};

// Partners and employees: one row, one record under the row's code.
void checkPersons(const Tdm &dm, const TargetInfo &info, const PersonColumns &cols, const SheetTable &sheet,
    const Mapping &mapping, const Choices &choices, Plan &plan)
{
    // The Reader's constructor already files a sheet-level problem for each mapped heading the
    // sheet lacks.
    Rows::Reader reader(sheet, info, mapping, plan);
    // Looked up once before the loop; a missing class still lets every row be checked so all
    // problems show, but no records are kept.
    const bool classOk = Rows::classKnown(dm, info, choices.classId, reader);
    const QSet<QString> stored = Rows::storedValues(dm, cols.table.table, cols.table.codeField);
    const bool partners = info.target == Target::Partners;
    // Code to the row index of its first occurrence, so duplicates name where the code first
    // appeared.
    QHash<QString, int> seen;
    QList<Record> records;
    for (int r = 0; r < reader.size(); ++r) {
        // Rows whose first sheet cell is blank are skipped entirely and not counted in plan.rows,
        // whichever column holds the code.
        if (reader.firstCellEmpty(r))
            continue;
        ++plan.rows;
        Record rec;
        rec.sheetRow = reader.sheetRow(r);
        QVariantMap &v = rec.values;
        const QString code = reader.text(r, cols.table.codeField).trimmed();
        const QString name = reader.text(r, cols.table.nameField).trimmed();
        // Length and uniqueness are checked only for a non-empty code, and uniqueness only once it
        // fits, so a bad code yields a single problem.
        if (reader.required(r, cols.table.codeField, code, cols.requiredCode)
            && reader.fits(r, info.table, cols.table.codeField, code))
            reader.uniqueCode(r, cols.table.codeField, code, seen, stored);
        if (reader.required(r, cols.table.nameField, name, cols.requiredName))
            reader.fits(r, info.table, cols.table.nameField, name);
        // Values are filled even for rows with problems; the row is dropped at the end if any
        // problem marked it.
        v.insert(cols.table.codeField, code);
        v.insert(cols.table.nameField, name);
        v.insert(QStringLiteral("IMCode"), PinyinCodes::of(name));
        for (const auto &[column, trimmed] : cols.texts) {
            QString value = reader.text(r, column);
            if (trimmed)
                value = value.trimmed();
            // An overlong text is reported and marks the row bad; the value is kept in the map but
            // never written.
            reader.fits(r, info.table, column, value);
            v.insert(column, value);
        }
        // Four outcomes for the discount: unmapped stores 1, blank leaves the key out, a number
        // within NumberLimits::Price is stored, and anything else is a problem. A full-width
        // "１２.５" passes Rows::number as 12.5.
        if (partners) {
            const QString column = QStringLiteral("CusPrice");
            const QVariant cell = reader.cell(r, column);
            // The sheet without a discount column gives the full price; a blank cell
            // leaves the column to the table.
            if (!reader.mapped(column)) {
                v.insert(column, Money(1).toSql());
            } else if (!Rows::text(cell).trimmed().isEmpty()) {
                if (const auto n = Rows::number(cell); n && NumberLimits::within(*n, NumberLimits::Price))
                    v.insert(column, n->toSql());
                else if (n)
                    reader.problem(r, column, Rows::text(cell),
                        QStringLiteral("“%1”超出允许的范围（绝对值须小于%2）：%3")
                            .arg(Rows::field(info, column)->label, NumberLimits::text(NumberLimits::Price), Rows::text(cell)));
                else
                    reader.problem(r, column, Rows::text(cell),
                        QStringLiteral("“%1”不是数字：%2").arg(Rows::field(info, column)->label, Rows::text(cell)));
            }
            v.insert(QStringLiteral("YsMoney"), Money().toSql());
            v.insert(QStringLiteral("YfMoney"), Money().toSql());
            // Every row gets the state picked in the dialog, not a value from the sheet.
            v.insert(QStringLiteral("CusState"), choices.state.trimmed());
        } else {
            // A bad date is reported; a blank one leaves the key out, and writePersons then adds
            // the import time.
            const QString column = QStringLiteral("EmpInDate");
            const QVariant cell = reader.cell(r, column);
            // Without a date the import's own time stands in, as for an unmapped column (write()).
            if (!Rows::text(cell).trimmed().isEmpty()) {
                if (const auto d = Rows::date(cell))
                    v.insert(column, *d);
                else
                    reader.problem(r, column, Rows::text(cell),
                        QStringLiteral("“%1”不是日期：%2").arg(Rows::field(info, column)->label, Rows::text(cell)));
            }
            v.insert(QStringLiteral("EmpSex"), choices.sex.trimmed());
            v.insert(QStringLiteral("EmpState"), choices.state.trimmed());
        }
        // The same class for every row, already confirmed by classKnown.
        v.insert(QStringLiteral("ClassID"), choices.classId);
        if (!reader.bad(r))
            records << rec;
    }
    // Must run before the plan is read: it sorts the problems and sets badRows.
    reader.finish();
    // Every record would name a class that does not exist.
    if (classOk)
        plan.records = records;
}

// All inserts run inside one transaction, and commit is reached only after every insert has
// returned.
int writePersons(Tdm &dm, const PartnerTable &table, const Plan &plan, const QString &operMan, const QDateTime &now)
{
    Transaction t(dm.db(), dm.dialect());
    for (const Record &rec : plan.records) {
        Partners::Values values;
        for (auto it = rec.values.cbegin(); it != rec.values.cend(); ++it) {
            // The code goes as the separate last argument of insert, so it is left out of the
            // column list.
            if (it.key() != table.codeField)
                values.append({ it.key(), it.value() });
        }
        // Compares addresses, so the table must be the very object Partners::employee() returns,
        // as write() passes.
        if (&table == &Partners::employee() && !rec.values.contains(QStringLiteral("EmpInDate")))
            values.append({ QStringLiteral("EmpInDate"), now });
        values.append({ QStringLiteral("InputDate"), now });
        values.append({ QStringLiteral("LastModDate"), now });
        values.append({ QStringLiteral("OperMan"), operMan });
        Partners::insert(dm, table, values, false, rec.values.value(table.codeField).toString());
    }
    t.commit();
    // Counts the records written, not the sheet rows, so bad or skipped rows are not included.
    return int(plan.records.size());
}

} // namespace

const TargetInfo &info(Target t)
{
    // Built once on first use; the array is indexed by int(t), so its order must follow Target's
    // numbering.
    static const TargetInfo infos[3] = { goodsInfo(), partnersInfo(), employeesInfo() };
    return infos[int(t)];
}

// Each field takes the first match of three: a remembered heading the sheet still has word for
// word, then a heading equal to the label, then one equal to the column name, both trimmed and
// case-insensitive. The sheet's own heading text is stored, so Reader's exact indexOf finds it
// later. For example, " spcode " matches SpCode.
Mapping propose(Target t, const QStringList &headings, const Mapping &remembered)
{
    const auto find = [&](const QString &text) -> QString {
        for (const QString &h : headings) {
            if (h.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                return h;
        }
        return {};
    };
    Mapping m;
    for (const Field &f : info(t).fields) {
        QString heading;
        if (const QString last = remembered.value(f.column); !last.isEmpty() && headings.contains(last))
            heading = last;
        if (heading.isEmpty())
            heading = find(f.label);
        if (heading.isEmpty())
            heading = find(f.column);
        if (!heading.isEmpty())
            m.insert(f.column, heading);
    }
    return m;
}

// Fields with no stored heading are left out, so propose falls back to matching by name.
Mapping remembered(const IniFile &ini, Target t)
{
    Mapping m;
    for (const Field &f : info(t).fields) {
        const QString heading = ini.readString(kSection, keyPrefix(t) + f.column);
        if (!heading.isEmpty())
            m.insert(f.column, heading);
    }
    return m;
}

void remember(IniFile &ini, Target t, const Mapping &mapping)
{
    // Every column of the target is written, so one left unmapped forgets its old heading.
    for (const Field &f : info(t).fields)
        ini.writeString(kSection, keyPrefix(t) + f.column, mapping.value(f.column));
}

// Each item carries its MainID through ClassTree::classText, and classIdOf reads it back from the
// chosen item.
QStringList classItems(const Tdm &dm, Target t)
{
    // Key order, as the class trees list them: a parent before its children.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT MainID, ClassName FROM %1 ORDER BY MainID").arg(info(t).classTable));
    QStringList items;
    while (q.next())
        items << ClassTree::classText(q.value(0).toInt(), q.value(1).toString().trimmed());
    return items;
}

int classIdOf(const QString &item)
{
    return ClassTree::classIdOf(item);
}

// The order of the checks decides which control the dialog points to: required fields in field
// order, then sex, class and state. An empty Missing means nothing is missing.
Missing firstMissing(Target t, const Mapping &mapping, const Choices &choices)
{
    const TargetInfo &i = info(t);
    for (const Field &f : i.fields) {
        if (f.required && mapping.value(f.column).trimmed().isEmpty())
            return { f.control, f.pickMessage };
    }
    if (!i.sexChoice.control.isEmpty() && !chosen(i.sexChoice, choices.sex))
        return { i.sexChoice.control, i.sexChoice.message };
    if (choices.classId <= 0)
        return { i.classChoice.control, i.classChoice.message };
    if (!chosen(i.stateChoice, choices.state))
        return { i.stateChoice.control, i.stateChoice.message };
    return {};
}

// Only reads the database; the returned plan is what write() inserts.
Plan check(
    const Tdm &dm, Target t, const SheetTable &sheet, const Mapping &mapping, const Choices &choices, bool addMissing)
{
    Plan plan;
    plan.target = t;
    plan.addMissing = addMissing;
    const TargetInfo &i = info(t);
    switch (t) {
    case Target::Goods:
        Rows::checkGoods(dm, sheet, mapping, choices, plan);
        break;
    case Target::Partners:
        // Each person target passes its own table, text columns with their trim flags, and
        // messages for a blank code or name.
        checkPersons(dm, i,
            { Partners::customer(),
                { { QStringLiteral("CusMan"), false }, { QStringLiteral("CusPhone"), false },
                    { QStringLiteral("CusAddr"), false }, { QStringLiteral("CusEmail"), false },
                    { QStringLiteral("CusFax"), false }, { QStringLiteral("CusUrl"), false },
                    { QStringLiteral("CusBank"), true }, { QStringLiteral("CusTaxNo"), true },
                    { QStringLiteral("CusAccNo"), true }, { QStringLiteral("CusNote"), true } },
                QStringLiteral("EXCEL文件中的单位编码字段为空，不能导入。请填好EXCEL列。"),
                QStringLiteral("EXCEL文件中的单位名称字段为空，不能导入。请填好EXCEL列。") },
            sheet, mapping, choices, plan);
        break;
    case Target::Employees:
        checkPersons(dm, i,
            { Partners::employee(),
                { { QStringLiteral("EmpPhone"), false }, { QStringLiteral("EmpAddr"), false },
                    { QStringLiteral("EmpNote"), false } },
                QStringLiteral("EXCEL文件中的工号字段为空，不能导入。请填好EXCEL列。"),
                QStringLiteral("EXCEL文件中的姓名字段为空，不能导入。请填好EXCEL列。") },
            sheet, mapping, choices, plan);
        break;
    }
    return plan;
}

// Relies on plan.target as check() set it; a plan from another target would go into the wrong
// table.
int write(Tdm &dm, const Plan &plan, const QString &operMan, const QDateTime &now)
{
    switch (plan.target) {
    case Target::Goods:
        return Rows::writeGoods(dm, plan, operMan, now);
    case Target::Partners:
        return writePersons(dm, Partners::customer(), plan, operMan, now);
    case Target::Employees:
        break;
    }
    return writePersons(dm, Partners::employee(), plan, operMan, now);
}

// Sheet-level problems, with sheetRow 0, get an empty row cell and sort first after finish().
SheetTable problemTable(const Plan &plan)
{
    SheetTable t;
    t.name = QStringLiteral("导入问题");
    t.columns = { QStringLiteral("行号"), QStringLiteral("字段"), QStringLiteral("内容"), QStringLiteral("问题") };
    for (const Problem &p : plan.problems) {
        t.rows.append(
            { p.sheetRow > 0 ? QVariant(QString::number(p.sheetRow)) : QVariant(), p.field, p.value, p.message });
        // Numbered from 2 onward: after the first append the size is 1, giving 2.
        t.rowNumbers << int(t.rows.size()) + 1;
    }
    return t;
}

// --- shared row reading -----------------------------------------------------------

namespace Rows {

// Cells become the text a user would type, so codes and texts compare the same way whatever type
// the workbook gave them.
QString text(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // A code typed as a number comes back as 1001.0 from the workbook.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QLocale::c().toString(d, 'g', 15);
    }
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = cell.toDateTime();
        // A midnight date-time is shown as a bare date, as a date cell would be.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        break;
    }
    // Never null: a null text binds as NULL, and unmapped text columns store "".
    const QString out = cell.toString();
    return out.isNull() ? QStringLiteral("") : out;
}

// Only doubles and strings can be numbers; dates, bools and empty cells give nullopt.
std::optional<Money> number(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::Double) {
        const double d = cell.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        try {
            return Money::fromDouble(d);
        } catch (const MoneyRangeError &) {
            return std::nullopt; // 1e20 is no figure a shop can store
        }
    }
    if (cell.typeId() != QMetaType::QString)
        return std::nullopt;
    // Full-width digits and signs as a Chinese input method types them.
    QString t = cell.toString().trimmed();
    // After mapping, "１,２３４.５" becomes "1,234.5".
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u - 0xFF10 + '0');
        else if (u == 0xFF0E)
            c = QLatin1Char('.');
        else if (u == 0xFF0C)
            c = QLatin1Char(',');
        else if (u == 0xFF0D)
            c = QLatin1Char('-');
    }
    // Commas are dropped only when they group by threes, so "1,234.5" becomes "1234.5", while
    // "1,23" keeps its comma and fails the next match.
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    // Accepts "12.", ".5" and "+3"; exponents and any other character are rejected.
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const Money m = Money::fromString(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

std::optional<QDate> date(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate();
    if (cell.typeId() == QMetaType::QDateTime)
        return cell.toDateTime().date();
    if (cell.typeId() != QMetaType::QString)
        return std::nullopt;
    // The year comes first; the separator is captured once and must repeat via \2, so mixed "-"
    // and "/" fail. The 年月日 form is the other branch, and a trailing time is allowed but ignored.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch m = pattern.match(cell.toString().trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Group 2 is empty only when the 年月日 branch matched, which moves month and day to groups 5 and
    // 6.
    const bool chinese = m.captured(2).isEmpty();
    const QDate d(m.captured(1).toInt(), m.captured(chinese ? 5 : 3).toInt(), m.captured(chinese ? 6 : 4).toInt());
    // Numbers that fit the pattern but name no real day, such as month 13, give nullopt.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

const Field *field(const TargetInfo &info, const QString &column)
{
    for (const Field &f : info.fields) {
        if (f.column == column)
            return &f;
    }
    return nullptr;
}

// Mapped headings the sheet lacks are reported once here and left out of m_columns, so cell()
// returns an invalid value for them.
Reader::Reader(const SheetTable &sheet, const TargetInfo &info, const Mapping &mapping, Plan &plan)
    : m_sheet(sheet)
    , m_info(info)
    , m_plan(plan)
{
    for (const Field &f : info.fields) {
        const QString heading = mapping.value(f.column);
        if (heading.isEmpty())
            continue;
        const qsizetype at = sheet.columns.indexOf(heading);
        if (at < 0)
            sheetProblem(
                f.label, heading, QStringLiteral("EXCEL文件中没有“%1”列，请重新选择对应的EXCEL列。").arg(heading));
        else
            m_columns.insert(f.column, int(at));
    }
}

int Reader::sheetRow(int row) const
{
    // Without recorded row numbers, index 0 is taken as sheet row 2, the row below the headings.
    return row < m_sheet.rowNumbers.size() ? m_sheet.rowNumbers.at(row) : row + 2;
}

QVariant Reader::cell(int row, const QString &column) const
{
    const int at = m_columns.value(column, -1);
    const QVariantList &cells = m_sheet.rows.at(row);
    // Unmapped columns and rows shorter than the column's index both read as an invalid QVariant.
    return at >= 0 && at < cells.size() ? cells.at(at) : QVariant();
}

bool Reader::firstCellEmpty(int row) const
{
    const QVariantList &cells = m_sheet.rows.at(row);
    return cells.isEmpty() || Rows::text(cells.first()).trimmed().isEmpty();
}

// Every problem marks its row bad, whatever the message; the label stays empty when the column is
// not one of the target's fields.
void Reader::problem(int row, const QString &column, const QString &value, const QString &message)
{
    const Field *f = field(m_info, column);
    m_plan.problems.append({ sheetRow(row), f ? f->label : QString(), value, message });
    m_bad.insert(row);
}

void Reader::sheetProblem(const QString &label, const QString &value, const QString &message)
{
    m_plan.problems.append({ 0, label, value, message });
}

void Reader::finish()
{
    // Stable, so problems of one row keep the order the checks raised them.
    std::stable_sort(m_plan.problems.begin(), m_plan.problems.end(),
        [](const Problem &a, const Problem &b) { return a.sheetRow < b.sheetRow; });
    m_plan.badRows = int(m_bad.size());
}

bool Reader::required(int row, const QString &column, const QString &value, const QString &message)
{
    if (!value.trimmed().isEmpty())
        return true;
    problem(row, column, value, message);
    return false;
}

bool Reader::fits(int row, const QString &table, const QString &column, const QString &value, const QString &shownAs)
{
    const int width = Schema::columnWidth(table, column);
    // A width of zero or less passes every value; the length is counted in QString units.
    if (width <= 0 || value.size() <= width)
        return true;
    problem(row, shownAs.isEmpty() ? column : shownAs, value, QStringLiteral("内容超过%1个字").arg(width));
    return false;
}

void Reader::uniqueCode(
    int row, const QString &column, const QString &code, QHash<QString, int> &seen, const QSet<QString> &stored)
{
    // field() is looked up without a null check, so column must be one of the target's fields.
    const QString label = field(m_info, column)->label;
    // Later copies all point at the first occurrence: a third copy also names the first row.
    if (const auto first = seen.constFind(code); first != seen.constEnd())
        problem(row, column, code, duplicateInSheet(label, code, sheetRow(*first)));
    else
        seen.insert(code, row);
    // Checked independently of the in-sheet test, so one row can get both problems.
    if (stored.contains(code))
        problem(row, column, code, alreadyStored(label, code));
}

QSet<QString> storedValues(const Tdm &dm, const QString &table, const QString &column)
{
    QSet<QString> out;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    while (q.next()) {
        // Stored codes are trimmed and blanks dropped, matching the trimmed codes the rows are
        // checked with.
        const QString v = q.value(0).toString().trimmed();
        if (!v.isEmpty())
            out.insert(v);
    }
    return out;
}

bool classKnown(const Tdm &dm, const TargetInfo &info, int classId, Reader &reader)
{
    // scalar is valid only when a class row with that MainID exists.
    if (dm.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE MainID = ?").arg(info.classTable), { classId }).isValid())
        return true;
    reader.sheetProblem(
        info.classChoice.label, QString::number(classId), QStringLiteral("所选的类别已不存在，请重新选择。"));
    return false;
}

QString duplicateInSheet(const QString &label, const QString &code, int firstSheetRow)
{
    // Two arg calls: the first fills %1 and %2, and the second fills the remaining %3 with the row
    // number.
    return QStringLiteral("%1“%2”在表中重复（第%3行）").arg(label, code).arg(firstSheetRow);
}

QString alreadyStored(const QString &label, const QString &code)
{
    return QStringLiteral("%1“%2”已存在").arg(label, code);
}

} // namespace Rows

} // namespace SheetImport
