/*
 * Shows the rows the import check rejected and lets the user export them, import only the good
 * records, or stop. The constructor puts the plan's summary above a read-only grid filled from
 * SheetImport::problemTable. It wires the import button to accept and the cancel button to reject,
 * so the caller decides from the dialog's result. Exporting reads the grid's own table back and
 * writes each cell as its display text into one worksheet.
 */
#include "tfrmimportproblems.h"

#include "desktopfiles.h"
#include "listexport.h"
#include "sheettablemodel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmImportProblems::TfrmImportProblems(const SheetImport::Plan &plan, const QString &home, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_home(home)
{
    setObjectName(QStringLiteral("frmImportProblems"));
    setWindowTitle(QStringLiteral("导入检查"));
    resize(760, 440);

    lblSummary = new QLabel(summary(plan), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);

    m_model = new SheetTableModel(this);
    m_model->setTable(SheetImport::problemTable(plan));
    gridProblems = new QTableView(this);
    gridProblems->setObjectName(QStringLiteral("gridProblems"));
    gridProblems->setModel(m_model);
    gridProblems->verticalHeader()->hide();
    gridProblems->verticalHeader()->setDefaultSectionSize(22);
    gridProblems->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridProblems->setColumnWidth(0, 50);
    gridProblems->setColumnWidth(1, 90);
    gridProblems->setColumnWidth(2, 160);
    gridProblems->horizontalHeader()->setStretchLastSection(true);

    btnExport = new QPushButton(QStringLiteral("导出问题清单(&E)"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnImport = new QPushButton(QStringLiteral("只导入正确的行(&I)"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    // With no storable records, "import the good rows" would write nothing, so only export and
    // cancel stay usable.
    btnImport->setEnabled(!plan.records.isEmpty());
    btnCancel = new QPushButton(QStringLiteral("不导入(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Cancel is the default button, so Enter never imports by accident; the other two lose
    // auto-default so focusing them does not move Enter onto them.
    btnCancel->setDefault(true);
    for (QPushButton *b : { btnExport, btnImport })
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnExport);
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(gridProblems);
    layout->addLayout(buttons);

    connect(btnExport, &QPushButton::clicked, this, &TfrmImportProblems::btnExportClick);
    connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmImportProblems::summary(const SheetImport::Plan &plan)
{
    // With rows 120, badRows 3 and 117 records, the first sentence reads 120, 3 and 117; the
    // second sentence depends only on whether any record can be stored.
    QString text = QStringLiteral("共检查%1行数据，其中%2行有问题（见下表），%3条记录可以导入。")
                       .arg(plan.rows)
                       .arg(plan.badRows)
                       .arg(plan.records.size());
    text += plan.records.isEmpty() ? QStringLiteral("请修改EXCEL文件后重新导入。")
                                   : QStringLiteral("可以修改EXCEL文件后重新导入，或只导入没有问题的行。");
    return text;
}

bool TfrmImportProblems::exportTo(const QString &file, QString *error) const
{
    const SheetTable &table = m_model->table();
    GridColumns columns;
    // One export column per sheet heading, with the heading as both names, because the rows are
    // handed over by position.
    for (const QString &heading : table.columns)
        columns << GridColumn(heading, heading);
    qsizetype next = 0;
    // The writer pulls rows one call at a time. Each call fills `row` with the next table row's
    // cell texts and returns false once every row is given. `next` and `table` are captured by
    // reference, so this source must not outlive exportTo.
    const XlsxExport::RowSource rows = [&](QVariantList &row) {
        if (next >= table.rows.size())
            return false;
        row.clear();
        for (const QVariant &cell : table.rows[next])
            row << SheetTableModel::text(cell);
        ++next;
        return true;
    };
    return XlsxExport::write(file, QStringLiteral("导入问题"), columns, DisplayMasks(), rows, {}, error);
}

void TfrmImportProblems::btnExportClick()
{
    // With no home folder the suggested name has no folder part; otherwise the Excel subfolder of
    // home is created first so the suggested path exists.
    const QString folder = m_home.isEmpty() ? QString() : QDir(m_home).filePath(QStringLiteral("Excel"));
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    // Passes whether the grid has any rows, the writer above, and a callback that opens a written
    // file with the desktop's handler.
    ExcelExport::run(
        m_model->rowCount() > 0, [this](const QString &file) { return exportTo(file); },
        [](const QString &file) { DesktopFiles::open(file); },
        ExcelExport::suggestedName(folder, QStringLiteral("导入问题清单"), QDate::currentDate()));
}
