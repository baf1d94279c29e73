#pragma once

#include "goods.h"
#include "sheetbook.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class IniFile;
class Tdm;

// Bringing goods styles, partners and employees in from a worksheet: what each target
// asks for, the mapping of its columns to the sheet's headings, the check of every row
// before anything is written, and the write of the good rows in one transaction.
// Sheet names, headings and cells never reach SQL text: every value is bound.
namespace SheetImport {

enum class Target { Goods, Partners, Employees };

// One target column the user maps to a sheet column.
struct Field
{
    QString control;     // the window's drop-down: "cbbCode"
    QString label;       // "单位编码"
    QString column;      // the mapping's key: "CusCode"; goods also "SpColor" and "SpSize" (variants)
    bool required = false;
    QString pickMessage; // shown when a required field is left unmapped
};

// A fixed choice made once for every imported row (class, state, sex, barcode rule).
struct Choice
{
    QString control;     // "cbbClass"
    QString label;       // "所属类别"
    QStringList items;   // fixed items, the first the default; empty for the class list
    QString message;     // shown when nothing is chosen
};

struct TargetInfo
{
    Target target;
    QString objectName;      // "TfrmExcelToCustom"
    QString caption;         // "往来单位EXCEL文件导入"
    QString groupCaption;
    QString table;           // "ZlCustom"
    QString classTable;      // "ZlCustomClass"
    QString templateBase;    // "往来单位模板": Excel/往来单位模板.xlsx and .xls in the home folder
    QList<Field> fields;     // in the window's order
    Choice classChoice;
    Choice stateChoice;
    Choice sexChoice;        // employees only (control empty otherwise)
    Choice ruleChoice;       // goods only: the barcode rule of variants made from the sheet
    QStringList helpLines;   // the four lines of "导入帮助"
    QString success;         // "导入往来单位资料成功。"
    QString failurePrefix;   // "导入往来单位资料失败："
};
const TargetInfo &info(Target t);

// The sheet heading chosen for each target column ("CusCode" → "单位编码"); unmapped
// columns are absent.
using Mapping = QMap<QString, QString>;

// The mapping offered for a newly opened sheet: a remembered heading the sheet has,
// else the heading equal to the field's label or to its column name.
Mapping propose(Target t, const QStringList &headings, const Mapping &remembered);
// The mapping last used for a target, kept in the settings file (section "ExcelImport").
Mapping remembered(const IniFile &ini, Target t);
void remember(IniFile &ini, Target t, const Mapping &mapping);

struct Choices
{
    int classId = 0;         // MainID of a class of the target's class table
    QString state;           // "启用" / "停用", employees "在职" / "离职"
    QString sex;             // employees: "男性" / "女性" / "未知"
    Goods::BarcodeRule rule = Goods::BarcodeRule::None;
};

// The class drop-down's items, "MainID)ClassName" in table order.
QStringList classItems(const Tdm &dm, Target t);
// The class id of such an item (the integer before the first ")"), 0 when there is none.
int classIdOf(const QString &item);

// The first required mapping or choice left blank, in the window's order: the control
// to open and the message; both empty when everything is there.
struct Missing
{
    QString control, message;
    bool none() const { return control.isEmpty(); }
};
Missing firstMissing(Target t, const Mapping &mapping, const Choices &choices);

// One problem of one sheet row (0: the sheet as a whole).
struct Problem
{
    int sheetRow = 0;
    QString field;           // the field's label, empty for the row as a whole
    QString value;           // the cell as the sheet shows it
    QString message;
};

// What one stored record will be: the values of its columns and, for goods, its
// variants.
struct Record
{
    int sheetRow = 0;        // first sheet row of the record
    QVariantMap values;
    QList<Goods::VariantRow> variants;
};

struct Plan
{
    Target target = Target::Partners;
    QList<Problem> problems;     // in sheet row order
    int rows = 0;                // data rows looked at (skipped empty rows not counted)
    int badRows = 0;             // rows with at least one problem
    QList<Record> records;       // the good rows' records, in sheet order
    // Goods: colour and size names the sheet uses that the catalogues lack. They are
    // problems unless the check was asked to add them; then the write adds them.
    QStringList missingColors, missingSizes;
    bool addMissing = false;
    bool clean() const { return problems.isEmpty(); }
};

// Checks every row, writing nothing: required cells, numbers that are not numbers,
// dates that are not dates, texts longer than their column, codes (and barcodes)
// twice in the sheet or already stored, an unknown class. Partner and employee rows
// whose first sheet column is empty are skipped; goods rows are not. Goods rows with
// colour and size become variants of the style of their code (one row per variant);
// rows without them are styles without variants.
Plan check(const Tdm &dm, Target t, const SheetTable &sheet, const Mapping &mapping,
           const Choices &choices, bool addMissing = false);

// Stores the plan's records (and the missing colours and sizes it was asked to add) in
// one transaction: all of them or, on any failure, none (LtError or DbError thrown).
// Returns the number of records stored.
int write(Tdm &dm, const Plan &plan, const QString &operMan, const QDateTime &now);

// The problems as a table for the grid and its export: 行号, 字段, 内容, 问题.
SheetTable problemTable(const Plan &plan);

} // namespace SheetImport
