#pragma once

#include "sheetimport.h"
#include "tfrmbase.h"

#include <QMap>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class SheetTableModel;
class Tdm;

// The spreadsheet import of one target (goods styles, partners, employees): open a
// workbook, choose a sheet and see it, map each field to a sheet column, choose the
// class and state once for all rows, check every row and store the good ones in one
// transaction. Its objectName is the target's window name (TfrmExcelToSp,
// TfrmExcelToCustom, TfrmExceltoEmp); it is accepted after a successful import so the
// list page refreshes.
class TfrmExcelImport : public TfrmBaseDialog
{
    Q_OBJECT
public:
    TfrmExcelImport(Tdm &dm, SheetImport::Target target, QWidget *parent = nullptr);

    // Shows the window for a list page's "导入"; true when it stored records.
    static bool run(Tdm &dm, SheetImport::Target target, QWidget *parent);

    const SheetImport::TargetInfo &info() const { return m_info; }

    // Opens the workbook at `path` and its first sheet; false after showing why not.
    bool openWorkbook(const QString &path);
    // The mapping and the choices as the drop-downs hold them.
    SheetImport::Mapping mapping() const;
    SheetImport::Choices choices() const;
    // The drop-down of a field or choice by its control name ("cbbCode").
    QComboBox *combo(const QString &control) const;

    // What the user decides when the check found problems: true imports the good rows.
    // By default the problem list window asks; tests answer for it.
    using ProblemReview = std::function<bool(const SheetImport::Plan &plan)>;
    void setProblemReview(ProblemReview review) { m_review = std::move(review); }
    // Records stored by the last successful import.
    int storedCount() const { return m_stored; }

    QPushButton *btnExcel, *btnMoudle, *btnHelp, *btnYes, *btnClose;
    QComboBox *cbbSheet;
    QTableView *DBGrid;
    QGroupBox *GroupBox1;
    QLabel *lblFile;

    void btnExcelClick();
    void cbbSheetChange();
    void btnMoudleClick();
    void btnHelpClick();
    void btnYesClick();
    void btnCloseClick();

private:
    void buildChoices();
    void fillColumnCombos();
    QComboBox *addCombo(const QString &control, const QString &label, int slot);
    // The plan to write after the questions about missing colours and sizes and about
    // problems; nullopt when the user stops or nothing is left to import.
    std::optional<SheetImport::Plan> planToWrite();

    Tdm &m_dm;
    const SheetImport::TargetInfo &m_info;
    std::optional<SheetBook> m_book;
    SheetTableModel *m_model;
    QMap<QString, QComboBox *> m_combos;
    ProblemReview m_review;
    int m_stored = 0;
};

namespace ImportMessages {
inline const QString OpenFailed = QStringLiteral("打开EXCEL文件失败：");
inline const QString NoSheet = QStringLiteral("请先打开要导入的EXCEL文件，并选择工作表。");
inline const QString Busy = QStringLiteral("系统正在忙。。。请稍后再试。");
inline const QString NothingToImport = QStringLiteral("工作表中没有可以导入的数据。");
inline const QString AskAddMissing = QStringLiteral("%1\n是否把它们加入基础资料后再导入？选择“否”则这些行不导入。");
inline const QString NoTemplate = QStringLiteral("导入模板文件不存在：%1");
} // namespace ImportMessages
