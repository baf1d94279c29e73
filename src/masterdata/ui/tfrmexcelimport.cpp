/*
 * Runs the spreadsheet import dialog for one target. The user opens a workbook and picks a sheet,
 * which fills a read-only preview. Drop-downs, laid out as three label/box pairs per row, map each
 * target field to a sheet heading, with fixed choices for class, sex, state and barcode rule where
 * the target has them. m_info, taken from SheetImport::info(target), supplies the captions,
 * fields, template name, help lines and messages. On import, btnYesClick checks for unmapped
 * requirements and an active transaction; planToWrite builds a Plan with check and reviews it
 * through m_review; write stores it; and the mapping is remembered in the settings INI, where
 * fillColumnCombos finds it next time.
 */
#include "tfrmexcelimport.h"

#include "appsettings.h"
#include "desktopfiles.h"
#include "inifile.h"
#include "lterror.h"
#include "sheettablemodel.h"
#include "sql.h"
#include "tdm.h"
#include "tfrmimportproblems.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace SheetImport;

namespace {

// Drop-downs take no typed text: values can only be picked.
QComboBox *pickOnlyCombo(QWidget *parent, const QString &name)
{
    // A non-editable box makes currentText always one of its items, or empty when nothing is
    // selected.
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setMinimumWidth(150);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Slot 4, for example, lands in row 1 with its label in grid column 2 and its box in column 3.
constexpr int PairsPerRow = 3;

} // namespace

TfrmExcelImport::TfrmExcelImport(Tdm &dm, Target target, QWidget *parent)
    : TfrmBaseDialog(parent)
    , m_dm(dm)
    , m_info(SheetImport::info(target))
{
    setObjectName(m_info.objectName);
    setWindowTitle(m_info.caption);
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(900, 640);

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnExcel = button("btnExcel", QStringLiteral("打开要导入的EXCEL文件"));
    btnMoudle = button("btnMoudle", QStringLiteral("打开导入模板"));
    btnHelp = button("btnHelp", QStringLiteral("导入帮助"));
    btnYes = button("btnYes", QStringLiteral("开始导入"));
    btnClose = button("btnClose", QStringLiteral("退出"));
    cbbSheet = pickOnlyCombo(this, QStringLiteral("cbbSheet"));
    cbbSheet->setMinimumWidth(180);
    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setStyleSheet(QStringLiteral("color: gray;"));

    auto *top = new QHBoxLayout;
    top->addWidget(btnExcel);
    top->addWidget(new QLabel(QStringLiteral("工作表"), this));
    top->addWidget(cbbSheet);
    top->addWidget(lblFile, 1);
    top->addWidget(btnMoudle);
    top->addWidget(btnHelp);

    m_model = new SheetTableModel(this);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(m_model);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->setDefaultSectionSize(22);
    // Fitting the columns looks at the first rows only: a sheet of many thousand rows
    // opens at once.
    DBGrid->horizontalHeader()->setResizeContentsPrecision(200);

    GroupBox1 = new QGroupBox(m_info.groupCaption, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->setHorizontalSpacing(8);
    // Field boxes take the first slots; buildChoices continues numbering from fields.size(), so
    // the choice boxes follow the field boxes.
    int slot = 0;
    for (const Field &f : m_info.fields) {
        QComboBox *c = addCombo(f.control, f.label + (f.required ? QStringLiteral("*") : QString()), slot++);
        // The empty first item means no column is chosen, and mapping() leaves such fields out.
        c->addItem(QString());
    }
    buildChoices();

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("EXCEL数据表格"), this));
    layout->addWidget(DBGrid, 1);
    layout->addWidget(GroupBox1);
    layout->addLayout(bottom);

    connect(btnExcel, &QPushButton::clicked, this, &TfrmExcelImport::btnExcelClick);
    connect(cbbSheet, &QComboBox::currentIndexChanged, this, &TfrmExcelImport::cbbSheetChange);
    connect(btnMoudle, &QPushButton::clicked, this, &TfrmExcelImport::btnMoudleClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmExcelImport::btnHelpClick);
    connect(btnYes, &QPushButton::clicked, this, &TfrmExcelImport::btnYesClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmExcelImport::btnCloseClick);

    // planToWrite calls this when a plan has problems; true lets the import go on with the plan's
    // records.
    m_review = [this](const Plan &plan) {
        TfrmImportProblems dialog(plan, m_dm.settings().appPath, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

// Returns true only after a successful import, since only the end of btnYesClick calls accept().
bool TfrmExcelImport::run(Tdm &dm, Target target, QWidget *parent)
{
    TfrmExcelImport dialog(dm, target, parent);
    return dialog.exec() == QDialog::Accepted;
}

QComboBox *TfrmExcelImport::addCombo(const QString &control, const QString &label, int slot)
{
    // The cast holds because the constructor gave GroupBox1 a QGridLayout. Slot 7, for example,
    // gives row 2, label column 2 and box column 3.
    auto *grid = static_cast<QGridLayout *>(GroupBox1->layout());
    auto *caption = new QLabel(label, GroupBox1);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QComboBox *c = pickOnlyCombo(GroupBox1, control);
    caption->setBuddy(c);
    const int row = slot / PairsPerRow, column = (slot % PairsPerRow) * 2;
    grid->addWidget(caption, row, column);
    grid->addWidget(c, row, column + 1);
    grid->setColumnStretch(column + 1, 1);
    // Boxes are found by control name; a second box with the same name would replace the first one
    // in the map.
    m_combos.insert(control, c);
    return c;
}

void TfrmExcelImport::buildChoices()
{
    int slot = int(m_info.fields.size());
    for (const Choice *choice : { &m_info.classChoice, &m_info.sexChoice, &m_info.stateChoice, &m_info.ruleChoice }) {
        // A choice without a control is one the target lacks: it gets no box, and combo() later
        // returns null for it.
        if (choice->control.isEmpty())
            continue;
        QComboBox *c = addCombo(choice->control, choice->label + QStringLiteral("*"), slot++);
        if (choice == &m_info.classChoice) {
            // Nothing chosen at first: every imported row goes into the class the user picks.
            c->addItems(classItems(m_dm, m_info.target));
            c->setCurrentIndex(-1);
        } else {
            c->addItems(choice->items);
            // Every other choice starts on its first item.
            c->setCurrentIndex(0);
        }
    }
}

QComboBox *TfrmExcelImport::combo(const QString &control) const
{
    // Returns null for a name with no box, which choices() uses to skip choices the target lacks.
    return m_combos.value(control);
}

Mapping TfrmExcelImport::mapping() const
{
    Mapping m;
    for (const Field &f : m_info.fields) {
        const QString heading = m_combos.value(f.control)->currentText();
        // An empty heading marks an unmapped field, which is left out of the mapping.
        if (!heading.isEmpty())
            m.insert(f.column, heading);
    }
    return m;
}

Choices TfrmExcelImport::choices() const
{
    Choices c;
    if (QComboBox *cls = combo(m_info.classChoice.control))
        c.classId = classIdOf(cls->currentText());
    if (QComboBox *state = combo(m_info.stateChoice.control))
        c.state = state->currentText().trimmed();
    if (QComboBox *sex = combo(m_info.sexChoice.control))
        c.sex = sex->currentText().trimmed();
    if (QComboBox *rule = combo(m_info.ruleChoice.control))
        c.rule = Goods::ruleOf(rule->currentText());
    return c;
}

bool TfrmExcelImport::openWorkbook(const QString &path)
{
    try {
        // The book is opened into a local first, so when opening fails the previous workbook stays
        // in m_book.
        SheetBook book = SheetBook::open(path.trimmed());
        m_book = std::move(book);
    } catch (const LtError &e) {
        ShowError(ImportMessages::OpenFailed + e.message());
        return false;
    }
    lblFile->setText(QFileInfo(m_book->path()).fileName());
    lblFile->setToolTip(m_book->path());
    // Blocked so that clearing and refilling the list does not fire cbbSheetChange repeatedly; it
    // is called once below, even for a workbook without sheets, which empties the preview.
    const QSignalBlocker block(cbbSheet);
    cbbSheet->clear();
    cbbSheet->addItems(m_book->sheetNames());
    if (cbbSheet->count() > 0)
        cbbSheet->setCurrentIndex(0);
    cbbSheetChange();
    return true;
}

void TfrmExcelImport::btnExcelClick()
{
    // The file dialog starts in the folder of the current workbook, or in the home folder when
    // none is open.
    const QString dir = m_book ? QFileInfo(m_book->path()).absolutePath() : QDir::homePath();
    const std::optional<QString> path
        = userDialogs().openFileName(QStringLiteral("打开要导入的EXCEL文件"), dir, SheetBook::fileFilter());
    if (!path || path->trimmed().isEmpty())
        return;
    openWorkbook(*path);
}

void TfrmExcelImport::cbbSheetChange()
{
    // Without a workbook or a sheet, the preview is emptied and the drop-downs keep only their
    // empty item.
    if (!m_book || cbbSheet->currentText().isEmpty()) {
        m_model->setTable({});
        fillColumnCombos();
        return;
    }
    try {
        m_model->setTable(m_book->sheet(cbbSheet->currentText()));
    } catch (const LtError &e) {
        ShowError(e.message());
        // When the sheet cannot be read, the preview is left empty.
        m_model->setTable({});
    }
    DBGrid->resizeColumnsToContents();
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid->setColumnWidth(c, qMin(DBGrid->columnWidth(c) + 12, 240));
    fillColumnCombos();
}

// The column drop-downs offer the sheet's headings; a heading already chosen stays when
// the new sheet has it, else the remembered or same-named heading is proposed.
void TfrmExcelImport::fillColumnCombos()
{
    const QStringList headings = m_model->table().columns;
    // The current mapping is read before the boxes are cleared below.
    const Mapping current = mapping();
    IniFile ini(m_dm.settings().sysSetPath());
    Mapping proposal = propose(m_info.target, headings, remembered(ini, m_info.target));
    // A heading that is already chosen and that the new sheet also has overrides the proposal.
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        if (headings.contains(it.value()))
            proposal.insert(it.key(), it.value());
    for (const Field &f : m_info.fields) {
        QComboBox *c = m_combos.value(f.control);
        const QSignalBlocker block(c);
        c->clear();
        c->addItem(QString());
        c->addItems(headings);
        // A proposal missing from the headings gives -1 from findText, which becomes index 0, the
        // empty item.
        c->setCurrentIndex(qMax(0, c->findText(proposal.value(f.column), Qt::MatchExactly)));
    }
}

void TfrmExcelImport::btnMoudleClick()
{
    const QDir folder(m_dm.settings().appPath + QStringLiteral("Excel"));
    // A template in .xlsx is preferred over one in .xls.
    for (const char *extension : { ".xlsx", ".xls" }) {
        const QString file = folder.filePath(m_info.templateBase + QLatin1String(extension));
        if (QFileInfo::exists(file)) {
            DesktopFiles::open(file);
            return;
        }
    }
    ShowWarning(ImportMessages::NoTemplate.arg(folder.filePath(m_info.templateBase + QStringLiteral(".xlsx"))));
}

void TfrmExcelImport::btnHelpClick()
{
    ShowInfo(m_info.helpLines.join(QLatin1Char('\n')));
}

std::optional<Plan> TfrmExcelImport::planToWrite()
{
    const SheetTable &sheet = m_model->table();
    // The first check runs without adding anything. If colours or sizes are missing and the user
    // agrees, check runs again with its extra flag set; if the user declines, the first plan
    // stays.
    Plan plan = check(m_dm, m_info.target, sheet, mapping(), choices());
    if (!plan.missingColors.isEmpty() || !plan.missingSizes.isEmpty()) {
        QStringList lines;
        if (!plan.missingColors.isEmpty())
            lines << QStringLiteral("以下颜色不在颜色资料中：") + plan.missingColors.join(QStringLiteral("、"));
        if (!plan.missingSizes.isEmpty())
            lines << QStringLiteral("以下尺码不在尺码资料中：") + plan.missingSizes.join(QStringLiteral("、"));
        if (AskYesNo(ImportMessages::AskAddMissing.arg(lines.join(QLatin1Char('\n')))))
            plan = check(m_dm, m_info.target, sheet, mapping(), choices(), true);
    }
    // A plan with problems goes to review, and declining or ending up with no records stops the
    // import. A clean plan with no records only shows a warning.
    if (!plan.clean()) {
        if (!m_review(plan) || plan.records.isEmpty())
            return std::nullopt;
    } else if (plan.records.isEmpty()) {
        ShowWarning(ImportMessages::NothingToImport);
        return std::nullopt;
    }
    return plan;
}

void TfrmExcelImport::btnYesClick()
{
    // Importing needs an open workbook whose sheet has headings.
    if (!m_book || m_model->table().columns.isEmpty()) {
        ShowWarning(ImportMessages::NoSheet);
        return;
    }
    // The first unmapped requirement focuses its box, and the box's list opens when the box is
    // visible.
    const Missing missing = firstMissing(m_info.target, mapping(), choices());
    if (!missing.none()) {
        ShowWarning(missing.message);
        if (QComboBox *c = combo(missing.control)) {
            c->setFocus();
            if (c->isVisible())
                c->showPopup();
        }
        return;
    }
    // Nothing is imported while a transaction is active on the database.
    if (Transaction::isActive(m_dm.db())) {
        ShowWarning(ImportMessages::Busy);
        return;
    }
    try {
        const std::optional<Plan> plan = planToWrite();
        if (!plan)
            return;
        // m_stored keeps write's result for this dialog.
        m_stored = write(m_dm, *plan, CurrentUser().name, QDateTime::currentDateTime());
    } catch (const LtError &e) {
        ShowError(m_info.failurePrefix + e.message());
        return;
    }
    // The mapping is remembered only after a successful write.
    IniFile ini(m_dm.settings().sysSetPath());
    remember(ini, m_info.target, mapping());
    ini.save();
    ShowInfo(m_info.success);
    accept();
}

void TfrmExcelImport::btnCloseClick()
{
    reject();
}
