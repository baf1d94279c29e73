#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QTabWidget;
class Tdm;
class TfrmUI;

// The main window: menu, tab strip of open pages and status bar.
//
// A menu item is enabled when it is available (its page is registered or
// its dialog is built) and allowed (the operator's page rights do not deny
// it). The two are kept apart because the home page answers a denied item
// with the no-permission message but simply disables one that is not there.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The menu item with that objectName, or nullptr.
    QAction *menuItem(const QString &name) const;
    bool isAvailable(const QString &name) const;
    bool isAllowed(const QString &name) const;

    // Dialogs built outside the shell plug in here; the item becomes available.
    void setMenuHandler(const QString &name, std::function<void()> handler);
    // Shows the stock warning window (when there is one) at the first show.
    void setStockWarningWindow(std::function<void(QWidget *parent)> show) { m_showStockWarning = std::move(show); }
    // Starts the new instance and ends this one at a restart (tests replace it).
    void setRestarter(std::function<void(const QString &program, const QStringList &arguments)> restart)
    {
        m_restart = std::move(restart);
    }

    QTabWidget *mainPage() const { return MainPage; }
    TfrmUI *homePage() const { return m_home; }
    // The open page of a kind, or nullptr.
    QWidget *page(const QString &menuName) const;

public slots:
    // Opens the page of a menu item, or brings its open instance to the front.
    QWidget *ShowMPIForm(const QString &menuName);
    // Removes the tab of a closed page and activates the tab before it.
    void CloseMPISheet(QWidget *page);
    // Asks a page to close; true when it did.
    bool closePage(QWidget *page);
    void closeAllPages();
    // First-run tip and start-up stock warning, each at most once per run.
    void firstShow();
    void lockSystem();
    void restart();
    void showAbout();
    void openHelp();
    void modifyHint();
    void modifyPassword();
    void netConnection();
    void switchEdition(int dbType);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void applyMenuPop();
    void updateMenuState();
    void trigger(const QString &name);
    // The operator's right to the item, read now; refused with a message.
    bool mayOpen(const QString &name) const;

    Tdm &m_dm;
    QTabWidget *MainPage;
    TfrmUI *m_home = nullptr;
    QHash<QString, QAction *> m_items;            // lower-case name -> item
    QHash<QString, std::function<void()>> m_handlers; // lower-case name -> dialog or command
    QSet<QString> m_denied;                       // lower-case names the operator's rights deny
    QHash<QString, QPointer<QWidget>> m_pages;    // lower-case menu name -> open page
    std::function<void(QWidget *)> m_showStockWarning;
    std::function<void(const QString &, const QStringList &)> m_restart;
    bool m_firstShowDone = false;
    bool m_firstShowQueued = false;
};
