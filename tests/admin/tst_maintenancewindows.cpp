/*
 * Drives the maintenance menu actions and their windows as an operator would, with
 * RecordingDialogs recording every message shown and supplying scripted file names and Yes/No
 * answers in place of real dialogs. Each test gets a fresh SQLite account set from init, and
 * cleanup discards it. Actions are called directly through MaintenanceActions, or by clicking the
 * widgets of TfrmInitSys, TfrmSQL and TfrmMain. Results are checked three ways: the recorded
 * message texts and captions, row counts read back through the set's data module, and files left
 * in the backup and data folders. The server test runs only when a PostgreSQL set and its dump
 * tools are available.
 */
#include "initsys.h"
#include "maintenance.h"
#include "maintenanceactions.h"
#include "recordingdialogs.h"
#include "servermaintenance.h"
#include "sqltool.h"
#include "testdb.h"
#include "tfrminitsys.h"
#include "tfrmmain.h"
#include "tfrmsql.h"
#include "windowtests.h"

#include <QAction>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

// The maintenance menu items and windows, driven as the operator does, on SQLite.
class TstMaintenanceWindows : public QObject
{
    Q_OBJECT
private slots:
    // Builds a new SQLite account set for every test and fails at once if it did not come up, so
    // no test sees another's rows or backup files.
    void init();
    // Releasing the set drops its connection and data before the next init builds a new one.
    void cleanup() { m_set.reset(); }

    void backupItem();
    void compactionAnsweredNoBacksUpInstead();
    void restoreItem();
    void clearingWindow();
    void sqlWindow();
    void sqlWindowQuery();
    void menuItemsAndRights();
    void serverItems();

private:
    // Reads a table's row count through the set's data module; the table name is pasted into the
    // SQL, so it is only given fixed names here.
    int count(const QString &table) { return m_set->dm().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
    std::unique_ptr<TestAccountSet> m_set;
};

void TstMaintenanceWindows::init()
{
    m_set = std::make_unique<TestAccountSet>(DbKind::Sqlite);
    QVERIFY(m_set->ok());
}

void TstMaintenanceWindows::backupItem()
{
    // Messages are recorded in order; fileNames answers file dialogs one by one, and answers does
    // the same for Yes/No questions.
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    const QString folder = Maintenance::backupFolder(m_set->settings());
    // Given without an extension, the backup gets ".db" appended, as the existence check below
    // shows.
    dialogs.fileNames = {folder + "星期一"};
    MaintenanceActions::mmBackupClick(dm, nullptr);
    // offeredFiles holds the folder the save dialog was opened on.
    QCOMPARE(dialogs.offeredFiles, QStringList{folder});
    // The first recorded text is the file dialog's filter, the second the success notice.
    QCOMPARE(dialogs.texts(), (QStringList{"翎拓软件账套文件 (*.db)", "已成功备份当前账套。"}));
    QCOMPARE(dialogs.messages.first().caption, QStringLiteral("备份当前帐套"));
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("友情提示"));
    QVERIFY(QFile::exists(folder + "星期一.db"));

    dialogs.clear();
    // Naming the existing file in full makes the backup refuse to overwrite it and report an error
    // instead.
    dialogs.fileNames = {folder + "星期一.db"};
    MaintenanceActions::mmBackupClick(dm, nullptr);
    QCOMPARE(dialogs.lastText(), QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("错误提示"));

    // Cancelled: nothing written, nothing said, the connection usable.
    dialogs.clear();
    // fileNames is empty after clear, so the file dialog returns nothing, and the action treats
    // that as a cancel.
    MaintenanceActions::mmBackupClick(dm, nullptr);
    QCOMPARE(dialogs.messages.size(), 1); // the dialog only
    QVERIFY(dm.isOpen());
    // Only the first backup is in the folder; the refused and cancelled runs wrote nothing.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
}

void TstMaintenanceWindows::compactionAnsweredNoBacksUpInstead()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    const QString folder = Maintenance::backupFolder(m_set->settings());
    // Answering No to the compaction question leads to a backup being offered instead.
    dialogs.answers = {false};
    dialogs.fileNames = {folder + "整理前"};
    MaintenanceActions::mmReBuildDataClick(dm, nullptr);
    QCOMPARE(dialogs.texts(), (QStringList{Maintenance::Text::CompactAsk, "翎拓软件账套文件 (*.db)", "已成功备份当前账套。"}));
    QCOMPARE(dialogs.messages.first().caption, QStringLiteral("系统询问"));
    QVERIFY(QFile::exists(folder + "整理前.db"));

    dialogs.clear();
    // Answering Yes compacts the set, and the connection is still open afterwards.
    dialogs.answers = {true};
    MaintenanceActions::mmReBuildDataClick(dm, nullptr);
    QCOMPARE(dialogs.texts(), (QStringList{Maintenance::Text::CompactAsk, "系统维护成功，请重新启动本软件。"}));
    QVERIFY(dm.isOpen());
}

void TstMaintenanceWindows::restoreItem()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    const QString folder = Maintenance::backupFolder(m_set->settings());
    // A file with a .db name but plain text content checks that restore judges a file by what it
    // holds, not by its extension.
    QFile notes(folder + "说明.db");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("hello");
    notes.close();
    dialogs.fileNames = {notes.fileName()};
    dialogs.answers = {true};
    MaintenanceActions::mmRestClick(dm, nullptr);
    QCOMPARE(dialogs.messages.first().caption, QStringLiteral("恢复当前帐套文件"));
    QCOMPARE(dialogs.messages.size(), 3);
    // The confirmation shows the file name, the file's modification time in yyyy-MM-dd HH:mm:ss,
    // and the current set's name.
    QCOMPARE(dialogs.messages.at(1).text, QStringLiteral("恢复将用所选备份覆盖当前账套的全部数据，是否继续？\n备份文件：说明.db（%1）\n当前账套：test")
                                              .arg(QFileInfo(notes).lastModified().toString("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(dialogs.messages.at(1).caption, QStringLiteral("系统询问"));
    QCOMPARE(dialogs.lastText(), QStringLiteral("所选文件不能用来恢复账套：它不是本程序的账套文件。\n当前账套的数据没有改动。"));
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("错误提示"));

    dialogs.clear();
    // A missing file is reported before any question is asked.
    dialogs.fileNames = {folder + "没有.db"};
    MaintenanceActions::mmRestClick(dm, nullptr);
    QCOMPARE(dialogs.lastText(), QStringLiteral("源文件不存在。"));

    // A backup at exit: the time in its name; answered No, nothing changes.
    const QString backup = folder + "2016-03-01 18_30_05.db";
    // The backup is taken before the extra row is inserted, so a successful restore shows up as
    // the SXCH count falling from 1 to 0.
    QVERIFY(Maintenance::backup(dm, backup).ok());
    dm.exec("INSERT INTO SXCH (BillCode) VALUES ('after')");
    dialogs.clear();
    dialogs.fileNames = {backup};
    dialogs.answers = {false};
    MaintenanceActions::mmRestClick(dm, nullptr);
    // For a name built from a timestamp, the time shown comes from the name, with underscores
    // turned into colons, rather than from the file's modification time.
    QCOMPARE(dialogs.lastText(), QStringLiteral("恢复将用所选备份覆盖当前账套的全部数据，是否继续？\n"
                                                "备份文件：2016-03-01 18_30_05.db（2016-03-01 18:30:05）\n当前账套：test"));
    QCOMPARE(count("SXCH"), 1);
    // Declining leaves no temporary restore or before-restore copies in the data folder.
    QCOMPARE(QDir(m_set->settings().dataDir()).entryList({"*.restore-*", "*.before-restore"}, QDir::Files), QStringList());

    dialogs.clear();
    dialogs.fileNames = {backup};
    dialogs.answers = {true};
    MaintenanceActions::mmRestClick(dm, nullptr);
    QCOMPARE(dialogs.lastText(), QStringLiteral("数据恢复成功，请重新启动本软件。"));
    QCOMPARE(count("SXCH"), 0);
}

void TstMaintenanceWindows::clearingWindow()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    // One row each in StockInfo and SXCH, so clearing only StockInfo can be seen to leave SXCH
    // alone.
    dm.exec("INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount) VALUES (1, 'S1', '红', 'M', 5)");
    dm.exec("INSERT INTO SXCH (BillCode) VALUES ('S1')");
    TfrmInitSys w(dm);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("系统初始化\\清除所有系统数据"));
    QTreeWidget *list = w.lvTables;
    // The list holds 30 tables; item 11 is checked as a sample of the name and description
    // columns.
    QCOMPARE(list->topLevelItemCount(), 30);
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("表名描述"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("状态"));
    QCOMPARE(list->topLevelItem(11)->text(0), QStringLiteral("ZlSpClass"));
    QCOMPARE(list->topLevelItem(11)->text(1), QStringLiteral("清空商品类别表"));

    // Nothing ticked: asked first, then told to tick something.
    dialogs.answers = {true};
    // The question comes before the check for ticked items, so the warning appears only after a
    // Yes.
    w.btnOK->click();
    QCOMPARE(dialogs.texts(), (QStringList{InitSys::Text::Ask, "至少要选中列表中的一个项目。"}));
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统警告"));

    // "全选" and "全不选".
    w.rbAll->click();
    for (int i = 0; i < 30; ++i)
        QCOMPARE(list->topLevelItem(i)->checkState(0), Qt::Checked);
    w.rbNone->click();
    for (int i = 0; i < 30; ++i)
        QCOMPARE(list->topLevelItem(i)->checkState(0), Qt::Unchecked);

    const auto stock = list->findItems("StockInfo", Qt::MatchExactly, 0);
    QCOMPARE(stock.size(), 1);
    stock.first()->setCheckState(0, Qt::Checked);
    // No: nothing happens.
    dialogs.clear();
    // answers is empty after clear, and the unchanged count shows that this is taken as No.
    w.btnOK->click();
    QCOMPARE(count("StockInfo"), 1);
    dialogs.answers = {true};
    w.btnOK->click();
    QCOMPARE(count("StockInfo"), 0);
    QCOMPARE(count("SXCH"), 1);
    // The status column marks each table that was cleared and stays blank for the rest.
    QCOMPARE(stock.first()->text(2), QStringLiteral("已清除"));
    QCOMPARE(list->findItems("SXCH", Qt::MatchExactly, 0).first()->text(2), QString());
    screenshot(&w, "initsys");
}

void TstMaintenanceWindows::sqlWindow()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    TfrmSQL w(dm);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("SQL脚本维护工具"));
    // Neither query nor update is chosen when the window opens.
    QVERIFY(!w.rbQuery->isChecked() && !w.rbUpdate->isChecked());

    w.memSQL->setPlainText("   \n ");
    // Text made only of whitespace counts as empty, and focus goes back to the editor.
    w.btnExec->click();
    QCOMPARE(dialogs.texts(), QStringList{"SQL命令不能为空。"});
    QCOMPARE(w.focusWidget(), w.memSQL);

    // Enter in the text starts a new line.
    w.memSQL->clear();
    w.memSQL->setFocus();
    QTest::keyClicks(w.memSQL, "SELECT 1");
    // Return inserts a newline in the editor instead of pressing a default button; the window
    // stays open.
    QTest::keyClick(w.memSQL, Qt::Key_Return);
    QCOMPARE(w.memSQL->toPlainText(), QStringLiteral("SELECT 1\n"));
    QVERIFY(w.isVisible());

    // Neither kind chosen: nothing runs.
    dialogs.clear();
    // Emptying the table first makes the counts below exact.
    dm.exec("DELETE FROM ZlCKInfo");
    w.memSQL->setPlainText("INSERT INTO ZlCKInfo (CKName) VALUES ('一号库')");
    w.btnExec->click();
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(count("ZlCKInfo"), 0);

    w.rbUpdate->click();
    w.memSQL->setPlainText("INSERT INTO ZlCKInfo (CKName) VALUES ('一号库')\n"
                           "INSERT INTO ZlCKInfo (NoColumn) VALUES ('二号库')\n"
                           "INSERT INTO ZlCKInfo (CKName) VALUES ('三号库')");
    // Statements run one per line and stop at the second, whose column does not exist; the first
    // insert is kept, so the table ends with one row.
    w.btnExec->click();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("更新失败：")));
    QCOMPARE(dialogs.messages.first().caption, QStringLiteral("错误提示"));
    QCOMPARE(m_set->dm().scalar("SELECT CKName FROM ZlCKInfo").toString(), QStringLiteral("一号库"));
    QCOMPARE(count("ZlCKInfo"), 1);

    dialogs.clear();
    w.memSQL->setPlainText("UPDATE ZlCKInfo SET CKMan = '张三'");
    w.btnExec->click();
    // The update succeeds on the single remaining row and shows the success notice.
    QCOMPARE(dialogs.texts(), QStringList{"更新成功。"});
    QCOMPARE(dialogs.messages.first().caption, QStringLiteral("友情提示"));

    // "载入SQL文件" and "清空命令".
    QTemporaryDir dir;
    // QTemporaryDir removes the script when the test ends.
    QFile script(dir.filePath("fix.sql"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("DELETE FROM ZlCKInfo\n");
    script.close();
    dialogs.fileNames = {script.fileName()};
    // Load takes its file name from the next fileNames entry and puts the file's text in the
    // editor.
    w.btnLoad->click();
    QCOMPARE(w.memSQL->toPlainText(), QStringLiteral("DELETE FROM ZlCKInfo\n"));
    w.btnClear->click();
    QVERIFY(w.memSQL->toPlainText().isEmpty());
    // Exit hides the window.
    w.btnExit->click();
    QVERIFY(!w.isVisible());
}

void TstMaintenanceWindows::sqlWindowQuery()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    {
        // The 5000 inserts are done in one transaction and committed once.
        Transaction tr(dm.db(), dm.dialect());
        dm.exec("DELETE FROM ZlCKInfo");
        for (int i = 0; i < 5000; ++i)
            dm.exec("INSERT INTO ZlCKInfo (CKName, CKMan) VALUES (?, ?)", {QStringLiteral("仓库%1").arg(i), "张三"});
        tr.commit();
    }
    TfrmSQL w(dm);
    // A fixed size and waiting for exposure give the grid a real viewport, so it fetches only what
    // it can show.
    w.resize(760, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.rbQuery->click();
    w.memSQL->setPlainText("SELECT ID, CKName, CKMan FROM ZlCKInfo ORDER BY ID");
    w.btnExec->click();
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('\n')));
    // A screenful, not five thousand rows.
    QCOMPARE(w.DBGrid->model()->columnCount(), 3);
    // The model fetches rows in blocks of SqlResultModel::Chunk, so a first screen holds at most
    // two blocks.
    QVERIFY(w.DBGrid->model()->rowCount() <= 2 * SqlResultModel::Chunk);
    QCOMPARE(w.DBGrid->model()->index(0, 1).data().toString(), QStringLiteral("仓库0"));
    // Scrolling to the bottom and processing events makes the view ask for more rows, so the count
    // grows past one block.
    w.DBGrid->scrollToBottom();
    QApplication::processEvents();
    QVERIFY(w.DBGrid->model()->rowCount() > SqlResultModel::Chunk);
    w.DBGrid->scrollToTop();
    screenshot(&w, "sqltool");

    w.memSQL->setPlainText("SELECT * FROM NoSuchTable");
    w.btnExec->click();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.lastText().startsWith(QStringLiteral("查询失败：")));
    // A failed query shows one error and empties the grid instead of keeping the previous rows.
    QCOMPARE(w.DBGrid->model()->rowCount(), 0);
}

void TstMaintenanceWindows::menuItemsAndRights()
{
    RecordingDialogs dialogs;
    Tdm &dm = m_set->dm();
    // With this row for mmSQL, the user is refused the SQL tool, while mmClean, which has no row,
    // stays allowed.
    dm.exec("INSERT INTO ZlUserModule (UserCode, MainKey, UpKey, ModuleEnName, ModuleChName, IfForm, CanPop) "
            "VALUES ('u1', 109, 100, 'mmSQL', 'SQL命令维护工具', 1, 0)");
    // CurrentUser is shared by the whole process and is reset at the end of the test.
    CurrentUser() = {QStringLiteral("u1"), QStringLiteral("张三")};
    {
        // The scope destroys the main window before the tool is called directly.
        TfrmMain w(dm);
        // Every action from handlers is registered, so all five items must report themselves
        // available.
        for (auto &[name, handler] : MaintenanceActions::handlers(dm, &w))
            w.setMenuHandler(name, handler);
        for (const char *item : {"mmBackup", "mmRest", "mmReBuildData", "mmClean", "mmSQL"})
            QVERIFY2(w.isAvailable(item), item);
        QVERIFY(w.isAllowed("mmClean"));
        QVERIFY(!w.isAllowed("mmSQL"));
        QVERIFY(!w.menuItem("mmSQL")->isEnabled());
    }
    // Reached some other way, the tool still refuses, and no window opens.
    QTimer::singleShot(0, [] {
        if (QWidget *open = QApplication::activeModalWidget())
            open->close();
    });
    MaintenanceActions::mmSQLClick(dm, nullptr);
    QCOMPARE(dialogs.lastText(), QStringLiteral("您没有使用“SQL命令维护工具”的权限。"));
    QCOMPARE(dialogs.messages.last().caption, QStringLiteral("系统警告"));
    // Clearing the user keeps later tests from running as u1.
    CurrentUser() = {};
}

void TstMaintenanceWindows::serverItems()
{
    // A second set on PostgreSQL; the test goes on only if LT_REQUIRE_BACKEND accepts that it came
    // up.
    TestAccountSet server(DbKind::Postgres);
    LT_REQUIRE_BACKEND(server.ok());
    // Server backup and restore rely on pg_dump and pg_restore, so the test is skipped without
    // them.
    if (ServerMaintenance::findTool("pg_dump").isEmpty() || ServerMaintenance::findTool("pg_restore").isEmpty())
        QSKIP("pg_dump or pg_restore is not installed (Debian: postgresql-client)");
    RecordingDialogs dialogs;
    Tdm &dm = server.dm();
    const QString folder = Maintenance::backupFolder(server.settings());
    dialogs.fileNames = {folder + "总店"};
    MaintenanceActions::mmBackupClick(dm, nullptr);
    // Server backups use a .dump filter and extension.
    QCOMPARE(dialogs.texts(), (QStringList{"翎拓软件网络版账套备份文件 (*.dump)", "已成功备份当前账套。"}));
    QVERIFY(QFile::exists(folder + "总店.dump"));

    dm.exec("INSERT INTO SXCH (BillCode) VALUES ('after')");
    // The administrator is asked first; No leaves the set alone.
    dialogs.clear();
    dialogs.fileNames = {folder + "总店.dump"};
    dialogs.answers = {false};
    MaintenanceActions::mmRestClick(dm, nullptr);
    // Two messages: the file dialog and the confirmation, which warns that other stations will be
    // disconnected.
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY2(dialogs.lastText().startsWith(QStringLiteral("恢复将用所选备份覆盖服务器上该账套的全部数据，正在使用该账套的其他站点将被断开连接，是否继续？\n"
                                                          "备份文件：总店.dump（")),
             qPrintable(dialogs.lastText()));
    // Only the ends of the text are checked, because the file's time in parentheses differs from
    // run to run.
    QVERIFY(dialogs.lastText().endsWith(QStringLiteral("）\n当前账套：") + dm.target().database));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH").toInt(), 1);
    dialogs.clear();
    dialogs.fileNames = {folder + "总店.dump"};
    dialogs.answers = {true};
    MaintenanceActions::mmRestClick(dm, nullptr);
    QCOMPARE(dialogs.lastText(), QStringLiteral("数据恢复成功，请重新启动本软件。"));
    QCOMPARE(dm.scalar("SELECT COUNT(*) FROM SXCH").toInt(), 0);

    dialogs.clear();
    dialogs.answers = {true};
    MaintenanceActions::mmReBuildDataClick(dm, nullptr);
    // On the server, compaction reports success without the restart request the SQLite path gives.
    QCOMPARE(dialogs.texts(), (QStringList{Maintenance::Text::CompactAsk, "系统维护成功。"}));
}

// QTEST_MAIN provides main(); the moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(TstMaintenanceWindows)
#include "tst_maintenancewindows.moc"
