/*
 * Builds the SQL maintenance dialog: a script box above a result grid, a query/update choice and
 * four buttons, and runs the typed or loaded text through SqlTool. btnExecClick acts only when the
 * text is not blank, a kind is chosen and the user has the right. A query opens SqlResultModel,
 * which feeds the grid and reports later read errors through its readFailed signal. An update
 * first closes that model and then shows the error text returned by SqlTool::runUpdate. Exiting
 * also closes the model before the dialog is rejected.
 */
#include "tfrmsql.h"

#include "lterror.h"
#include "sqltool.h"
#include "tdm.h"
#include "tfrmprocess.h"
#include "userdialogs.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the text box.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmSQL::TfrmSQL(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_model(new SqlResultModel(this))
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("SQL脚本维护工具"));

    memSQL = new QPlainTextEdit(this);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    // Keeps Tab as a character in the script instead of moving the focus to the next widget.
    memSQL->setTabChangesFocus(false);
    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setModel(m_model);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel rows.
    DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 6);

    rbQuery = new QRadioButton(QStringLiteral("查询命令"), this);
    rbQuery->setObjectName(QStringLiteral("rbQuery"));
    rbUpdate = new QRadioButton(QStringLiteral("更新命令"), this);
    rbUpdate->setObjectName(QStringLiteral("rbUpdate"));
    // The group makes the two radio buttons exclusive. Neither is checked at first, so Exec does
    // nothing until the user picks one.
    auto *kind = new QButtonGroup(this);
    kind->addButton(rbQuery);
    kind->addButton(rbUpdate);
    btnExec = button("btnExec", QStringLiteral("执行"), this);
    btnLoad = button("btnLoad", QStringLiteral("载入SQL文件"), this);
    btnClear = button("btnClear", QStringLiteral("清空命令"), this);
    btnExit = button("btnExit", QStringLiteral("退出"), this);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(memSQL);
    split->addWidget(DBGrid);
    // Factors 1 and 2 give the grid two thirds of any extra height when the dialog grows.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(rbQuery);
    bottom->addWidget(rbUpdate);
    bottom->addStretch();
    for (QPushButton *b : {btnExec, btnLoad, btnClear, btnExit})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addLayout(bottom);
    resize(760, 560);

    connect(btnExec, &QPushButton::clicked, this, &TfrmSQL::btnExecClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmSQL::btnLoadClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSQL::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &TfrmSQL::btnExitClick);
    // Read errors that the model reports by signal get the same prefix as a failed open.
    connect(m_model, &SqlResultModel::readFailed, this,
            [](const QString &message) { ShowError(SqlTool::Text::QueryFailed + message); });
    memSQL->setFocus();
}

void TfrmSQL::btnExecClick()
{
    const QString text = memSQL->toPlainText();
    if (text.trimmed().isEmpty()) {
        ShowWarning(SqlTool::Text::Empty);
        memSQL->setFocus();
        return;
    }
    // With no kind chosen the click is ignored without a message.
    if (!rbQuery->isChecked() && !rbUpdate->isChecked())
        return;
    try {
        // The right is checked on every execution, not once when the dialog opens.
        SqlTool::requireRight(m_dm);
    } catch (const LtError &e) {
        ShowWarning(e.message());
        return;
    }
    if (rbQuery->isChecked()) {
        try {
            // BusyScope is scoped inside the try, so the busy state ends during unwinding, before
            // any error box is shown.
            BusyScope busy(this);
            m_model->open(m_dm, text);
        } catch (const LtError &e) {
            ShowError(SqlTool::Text::QueryFailed + e.message());
        }
        // Columns are resized even after a failure, to fit whatever the model now holds.
        DBGrid->resizeColumnsToContents();
        return;
    }
    // A query still reading would hold the tables the update may change.
    m_model->close();
    SqlTool::UpdateResult r;
    try {
        BusyScope busy(this);
        r = SqlTool::runUpdate(m_dm, text);
    } catch (const LtError &e) {
        ShowWarning(e.message());
        return;
    }
    // A failing statement comes back in r.error and is shown as an error. Only an LtError thrown
    // by runUpdate ends in the warning above.
    if (r.error.isEmpty())
        ShowInfo(SqlTool::Text::UpdateDone);
    else
        ShowError(SqlTool::Text::UpdateFailed + r.error);
}

void TfrmSQL::btnLoadClick()
{
    const std::optional<QString> name = userDialogs().openFileName(
        QStringLiteral("载入SQL文件"), m_dm.settings().appPath, QStringLiteral("*.txt (*.txt);;*.sql (*.sql)"));
    if (!name)
        return;
    QFile f(*name);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("打开文件失败：") + f.errorString());
        return;
    }
    // The whole file is decoded as UTF-8 and replaces the current script text.
    memSQL->setPlainText(QString::fromUtf8(f.readAll()));
}

void TfrmSQL::btnClearClick()
{
    memSQL->clear();
}

void TfrmSQL::btnExitClick()
{
    // Closes any open query result before the dialog is rejected.
    m_model->close();
    reject();
}
