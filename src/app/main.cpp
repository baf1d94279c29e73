// Program entry: the start-up sequence, or an administration command.
#include "accountsets.h"
#include "adminpages.h"
#include "tfrmbilllist.h"
#include "pospages.h"
#include "reportpages.h"
#include "stockpages.h"
#include "financepages.h"
#include "tfrmshowstockwarning.h"
#include "tfrmsysset.h"
#include "appsettings.h"
#include "common.h"
#include "demoshop.h"
#include "importtemplates.h"
#include "lterror.h"
#include "maintenanceactions.h"
#include "qtuserdialogs.h"
#include "reporttemplates.h"
#include "startup.h"
#include "tdm.h"
#include "tfrmbaseinfoclass.h"
#include "tfrmcataloguepage.h"
#include "tfrmgroup.h"
#include "tfrmlogin.h"
#include "tfrmmain.h"
#include "tfrmnetconfig.h"
#include "tfrmprintbarcode.h"
#include "tfrmselectdb.h"
#include "userdialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

bool haveDisplay()
{
    // A GUI is tried only when one of these variables is set; otherwise main uses a console
    // application.
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

void say(const QString &text)
{
    // Writes UTF-8 to stdout and flushes at once, so messages keep their order with the progress
    // output.
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// After a failed connection to the server the operator may correct its settings;
// they are used from the next start on.
void offerServerConfig(const AppSettings &s)
{
    // No server settings are offered when dbType is 326.
    if (s.dbType == 326)
        return;
    TfrmNetConfig server(s.sysSetPath());
    server.exec();
}

// Fills a new account set with the demo shop, printing how far it got.
int fillDemo(AppSettings &s, const QString &name, bool server, double scale)
{
    // This data module belongs to this call only and is separate from the global dm used by the
    // interactive start.
    Tdm data(s);
    try {
        // A server set is reached by name through postgres, a local set through its SQLite file.
        data.connectTo(server ? ConnectionTarget::postgres(s, name) : ConnectionTarget::sqlite(AccountSets::setFile(s, name)));
        DemoShop::Options options;
        options.scale = scale;
        int shown = -1;
        // Prints only when the percentage changes, and \r rewrites the same console line; reports
        // of 5, 5, 6 print 5% and then 6%.
        options.progress = [&shown](int percent) {
            if (percent == shown)
                return;
            shown = percent;
            std::fprintf(stdout, "\r生成演示数据… %3d%%", percent);
            std::fflush(stdout);
        };
        const DemoShop::Summary sum = DemoShop::fill(data, options);
        // Ends the progress line before the summary is printed.
        std::fprintf(stdout, "\n");
        say(QStringLiteral("演示数据已生成：%1 个款式、%2 个颜色尺码，%3 个往来单位，%4 张单据、%5 行明细，用时 %6 秒。")
                .arg(sum.styles).arg(sum.variants).arg(sum.partners).arg(sum.bills).arg(sum.lines)
                .arg(sum.milliseconds / 1000.0, 0, 'f', 1));
        return 0;
    } catch (const LtError &e) {
        std::fprintf(stdout, "\n");
        // The set already exists at this point, which is why the message asks the user to delete
        // it.
        ShowError(QStringLiteral("演示数据生成失败：%1\n账套“%2”已建立，但数据不完整，请删除后重试。").arg(e.message(), name));
        return 1;
    }
}

// Returns 0 on success, 1 on an LtError, and 2 for bad arguments or an unknown command.
int runAdmin(const QCommandLineParser &args, AppSettings &s)
{
    const QStringList pos = args.positionalArguments();
    const QString command = args.value(QStringLiteral("admin"));
    QString backend = args.value(QStringLiteral("backend"));
    if (backend.isEmpty())
        backend = s.dbType == 929 ? QStringLiteral("postgres") : QStringLiteral("sqlite");
    if (backend != QLatin1String("sqlite") && backend != QLatin1String("postgres")) {
        ShowError(QStringLiteral("--backend 只能是 sqlite 或 postgres。"));
        return 2;
    }
    const bool server = backend == QLatin1String("postgres");
    try {
        if (command == QLatin1String("create-catalogue")) {
            if (server)
                AccountSets::createServerCatalogue(s);
            else
                AccountSets::ensureLocalFiles(s);
            say(QStringLiteral("账套目录已就绪。"));
            return 0;
        }
        const bool demo = command == QLatin1String("create-demo");
        if (command == QLatin1String("create-set") || demo) {
            if (pos.isEmpty()) {
                ShowError(QStringLiteral("请给出账套名称：ltsale --admin %1 名称").arg(command));
                return 2;
            }
            double scale = 1;
            if (demo && args.isSet(QStringLiteral("scale"))) {
                bool ok = false;
                scale = args.value(QStringLiteral("scale")).toDouble(&ok);
                // Scale must be above 0 and at most 10. For example, 0.01 passes, while 0, 11 and
                // any text that is not a number are rejected.
                if (!ok || scale <= 0 || scale > 10) {
                    ShowError(QStringLiteral("--scale 须是大于 0、不超过 10 的数（1 为完整的演示数据）。"));
                    return 2;
                }
            }
            // The set name is the first positional argument; any further ones are ignored.
            const QString name = pos.first().trimmed();
            const QString password = args.value(QStringLiteral("password"));
            const QString note = args.value(QStringLiteral("note"));
            if (server) {
                AccountSets::createServerSet(s, name, password, note);
            } else {
                // The local catalogue files are ensured before the SQLite set is created.
                AccountSets::ensureLocalFiles(s);
                AccountSets::createSqliteSet(s, name, password, note);
            }
            say(QStringLiteral("建立账套成功：%1").arg(name));
            // create-demo returns fillDemo's code, so a failed fill exits with 1 even though the
            // set was created.
            if (demo)
                return fillDemo(s, name, server, scale);
            return 0;
        }
        ShowError(QStringLiteral("未知的管理命令：%1（可用 create-catalogue、create-set、create-demo）").arg(command));
        return 2;
    } catch (const LtError &e) {
        ShowError(e.message());
        return 1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // argv is scanned before any application object exists, because the application type must be
    // chosen before construction. Matching the prefix covers both "--admin x" and "--admin=x".
    bool admin = false;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--admin"))
            admin = true;
    std::unique_ptr<QCoreApplication> app;
    QtUserDialogs qtDialogs;
    if (!admin && haveDisplay()) {
        app = std::make_unique<QApplication>(argc, argv);
        // Qt dialogs are installed only for the GUI application.
        setUserDialogs(&qtDialogs);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("翎拓服装仓库进销存软件"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LTSALE_VERSION));
    QTranslator qtTranslator;
    // Qt's own strings switch to Chinese only when a qtbase translation is found.
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app->installTranslator(&qtTranslator);

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("翎拓服装仓库进销存软件"));
    args.addHelpOption();
    args.addVersionOption();
    args.addOption({QStringLiteral("home"), QStringLiteral("程序数据目录。"), QStringLiteral("dir")});
    args.addOption({QStringLiteral("set"), QStringLiteral("直接打开的账套名称。"), QStringLiteral("name")});
    args.addOption({QStringLiteral("admin"), QStringLiteral("管理命令：create-catalogue、create-set 名称 或 create-demo 名称。"), QStringLiteral("command")});
    args.addOption({QStringLiteral("backend"), QStringLiteral("管理命令的数据库：sqlite 或 postgres（默认按 SysSet.ini）。"), QStringLiteral("kind")});
    args.addOption({QStringLiteral("scale"), QStringLiteral("create-demo 的数据量（1 为完整的演示数据，0.01 为百分之一）。"), QStringLiteral("factor")});
    args.addOption({QStringLiteral("password"), QStringLiteral("新账套的密码。"), QStringLiteral("password")});
    args.addOption({QStringLiteral("note"), QStringLiteral("新账套的说明。"), QStringLiteral("text")});
    args.addPositionalArgument(QStringLiteral("name"), QStringLiteral("账套名称（create-set、create-demo）。"));
    // process() handles --help and --version itself and stops the program on unknown options.
    args.process(*app);

    AppSettings &s = appSettings();
    try {
        // The home, templates and kind are prepared before both the admin path and the interactive
        // start; any LtError ends the program with 1.
        Startup::prepareHome(s, Startup::resolveHome(args.value(QStringLiteral("home")), QCoreApplication::applicationDirPath()));
        ReportTemplates::installMissing(s);
        ImportTemplates::installMissing(s);
        Startup::readKind(s);
    } catch (const LtError &e) {
        ShowError(e.message());
        return 1;
    }
    if (args.isSet(QStringLiteral("admin")))
        return runAdmin(args, s);

    // --set skips the selection and opens the named set directly, with or without a GUI.
    if (args.isSet(QStringLiteral("set"))) {
        s.currentDBName = args.value(QStringLiteral("set")).trimmed();
    } else if (s.multiDB == 929) {
        // Choosing a set needs a window, so without one the user must pass --set.
        if (!qobject_cast<QApplication *>(app.get())) {
            ShowWarning(QStringLiteral("没有图形界面时请用 --set 名称 指定要打开的账套。"));
            return 1;
        }
        try {
            if (s.dbType == 326)
                AccountSets::ensureLocalFiles(s);
        } catch (const LtError &e) {
            ShowError(e.message());
            return 1;
        }
        TfrmSelectDB select(s);
        // When the selection dialog is not ready, the server settings are offered and the start
        // ends with 1.
        if (!select.isReady()) {
            offerServerConfig(s);
            return 1;
        }
        select.exec();
        // Leaving the selection without logging in ends normally with 0.
        if (!select.CanLogin)
            return 0;
    } else {
        s.currentDBName = QStringLiteral("默认账套");
    }

    Tdm data(s);
    // The global dm points at this stack object, which stays alive until after app->exec()
    // returns.
    dm = &data;
    try {
        Startup::openAccountSet(data, s);
    } catch (const LtError &e) {
        ShowError(e.message());
        if (qobject_cast<QApplication *>(app.get()))
            offerServerConfig(s);
        return 1;
    }
    say(QStringLiteral("已打开账套“%1”（%2），程序目录：%3")
            .arg(s.currentDBName, s.dbType == 929 ? QStringLiteral("网络版") : QStringLiteral("单机版"), s.appPath));
    // Without a GUI the start ends successfully once the set is open.
    if (!qobject_cast<QApplication *>(app.get())) {
        say(QStringLiteral("没有图形界面（未设置 DISPLAY），无法显示登录窗口，程序到此结束。"));
        return 0;
    }
    TfrmLogin login(data);
    login.exec();
    if (!login.CanLogin)
        return 0;
    // Pages are registered only after a successful login and before the main window is built.
    registerClassPages(data);
    registerAdminPages();
    registerMasterDataPages();
    registerDocumentPages();
    registerStockPages(data);
    registerFinancePages(data);
    registerPosPages(data);
    registerReportPages(data);
    std::unique_ptr<TfrmMain> mainWindow;
    try {
        mainWindow = std::make_unique<TfrmMain>(data);
    } catch (const LtError &e) {
        ShowError(e.message());
        return 1;
    }
    {
        TfrmMain *window = mainWindow.get();
        // The captured window pointer stays valid while app->exec() runs, because mainWindow
        // outlives the event loop.
        mainWindow->setMenuHandler(QStringLiteral("mmPos"), [&data, window] { openPosRegister(data, window); });
    }
    mainWindow->setMenuHandler(QStringLiteral("mmSysSet"), [&data, window = mainWindow.get()] {
        TfrmSysSet settings(data, window);
        settings.exec();
    });
    // The embedded edition keeps the main window's own answer: it needs no server.
    if (s.dbType != 326)
        mainWindow->setMenuHandler(QStringLiteral("mmNetConn"), [&data, window = mainWindow.get()] {
            TfrmNetConfig server(data, window);
            server.exec();
        });
    mainWindow->setMenuHandler(QStringLiteral("mmPrintBarCode"), [&data, window = mainWindow.get()] {
        TfrmPrintBarCode labels(data, window);
        labels.exec();
    });
    // Five menu names share one group dialog; menuName is captured by value, so each handler keeps
    // its own name.
    for (const char *name : {"mmPinPai", "mmkg", "mmInOutType", "mmJZ", "mmDW"}) {
        const QString menuName = QString::fromLatin1(name);
        TfrmMain *window = mainWindow.get();
        mainWindow->setMenuHandler(menuName, [&data, menuName, window] { openGroupDialog(data, menuName, window); });
    }
    // Every name and handler pair from MaintenanceActions is installed as it is.
    for (auto &[name, handler] : MaintenanceActions::handlers(data, mainWindow.get()))
        mainWindow->setMenuHandler(name, handler);
    mainWindow->setStockWarningWindow([&data](QWidget *parent) {
        TfrmShowStockWarning warning(data, parent);
        warning.exec();
    });
    mainWindow->showMaximized();
    // The event loop's result becomes the program's exit code.
    return app->exec();
}
