#pragma once

#include "gridcolumn.h"
#include "listquery.h"
#include "tfrmbase.h"

#include <QKeySequence>
#include <array>
#include <functional>

class LtGrid;
class QFrame;
class QMenu;
class QToolButton;
class QVBoxLayout;
class Tdm;

// The buttons of the operations on records that document and master-data lists
// share; a page holds them by deriving from it.
struct RecordButtons
{
    QToolButton *btnAdd = nullptr, *btnMod = nullptr, *btnDel = nullptr, *btnView = nullptr, *btnRefresh = nullptr,
                *btnExcel = nullptr, *btnPrint = nullptr;
};

// Root of every list page. A page lives as a tab of the main window: its objectName
// is its form name ("frmSXCH", also the key of its saved grid layout) and its window
// title the tab caption. It frees itself when closed.
//
// A concrete page declares its columns and its query in its constructor and overrides
// the operations its toolbar offers; the base loads the list when the page is first
// shown, restores the saved layout and saves it again on close.
class TfrmBaseManager : public TfrmBase
{
    Q_OBJECT
public:
    TfrmBaseManager(Tdm &dm, const QString &formName, const QString &caption, QWidget *parent = nullptr);

    // The first load and the layout restore; runs once, on the first show.
    void FormCreate();
    bool isCreated() const { return m_created; }

    Tdm &dm() const { return m_dm; }
    LtGrid *grid() const { return m_grid; }
    QToolButton *button(const QString &name) const;
    // A popup item by its name ("N3"); nullptr for bases without a popup.
    QAction *menuItem(const QString &name) const;
    QMenu *popupMenu() const { return m_popup; }
    const ListQuery &listQuery() const { return m_query; }

    // The operations on records that the toolbar and the popup menu run; a page
    // overrides those it offers.
    virtual void AddRecord() { }
    virtual void EditRecord() { }
    virtual void DelRecord() { }
    virtual void ViewRecord() { }
    virtual void PrintRecord() { }

    // Export of a grid's rows under the sheet name (the page caption).
    virtual void ToExcel(LtGrid *grid, const QString &sheetName);

    // Control rights (ModuleIfTrue): the names of the controls the current operator
    // may not use on the page of a menu item. Installed once by the administration;
    // AccessRights holds it.
    using DeniedControls = std::function<QStringList(Tdm &dm, const QString &menuKey)>;
    static void setControlRights(DeniedControls source);
    // The menu item whose control rights the page follows; empty: none.
    void setRightsKey(const QString &menuKey) { m_rightsKey = menuKey; }
    const QString &rightsKey() const { return m_rightsKey; }
    // False, after telling the operator, when rights deny the control; actions check
    // it as they run, so a disabled button is not the only guard.
    // Rights that cannot be read deny every control the function catalogue puts
    // under the page.
    bool mayUse(const QString &controlName);

public slots:
    void btnExcelClick();
    void btnSetClick();
    void btnCloseClick();
    void btnFirstClick();
    void btnUpClick();
    void btnNextClick();
    void btnLastClick();

signals:
    // Emitted while the page closes, after its layout was saved.
    void pageClosed(QWidget *page);

protected:
    // --- what a concrete page declares ---
    // The page's query without WHERE; `own` is a condition the page always applies,
    // `tail` what follows the WHERE (GROUP BY ...).
    void setListQuery(const QString &select, const Condition &own = {}, const QString &tail = {});
    // A query made whole by the page's logic (its search condition stays the page's).
    void setListQuery(const ListQuery &query);
    void setColumns(const GridColumns &columns);
    // Fields read with each row but not shown (the key the editor opens).
    void setKeyFields(const QStringList &fields);
    void setDefaultOrder(const QString &field, bool descending = false);
    // The footer line: "合计" and the sums of the columns with these captions.
    void DBGridEhSum(const QString &captionList);

    // Reopens the main list with the page's query and this search condition, with the
    // busy window; throws DbError.
    void openList(const Condition &filter);
    // The list as the page opens it.
    virtual void loadList() = 0;
    // Saves the layout; errors never keep a page from closing.
    virtual void FormClose();

    // Runs a user action, showing a failure instead of letting it escape.
    void guarded(const std::function<void()> &action);
    // The same for the action of a toolbar button: refused first when the
    // operator has no right to that button, whatever state the button is in.
    void guarded(const QString &controlName, const std::function<void()> &action);

    // --- building blocks of the three families ---
    QToolButton *addButton(const QString &name, const QString &caption, int image, const QString &hint);
    // One of the standard buttons (btnAdd ... btnSet) with its usual caption, picture and hint.
    QToolButton *addButton(const QString &name);
    // Standard buttons in a row, each kept in its member. A button with an action
    // runs it through guarded(name, ...), so its right is checked as it runs.
    struct ButtonDef
    {
        const char *name;
        QToolButton **member = nullptr;
        std::function<void()> action = {};
        const char *caption = nullptr; // instead of the standard caption
    };
    void addButtons(std::initializer_list<ButtonDef> buttons);
    // 新增 (under `addCaption`) 修改 删除 查看 刷新 导出 打印, each running its operation.
    RecordButtons addRecordButtons(const char *addCaption, const std::function<void()> &refresh);
    // Popup items N1-N5 for 新增 修改 删除 查看 刷新 of those buttons, under the family's captions.
    void addRecordMenuItems(const std::array<const char *, 5> &captions);
    // The popup menu of the list from a table; an entry without a name is a separator.
    struct MenuDef
    {
        const char *name = nullptr;
        const char *caption = nullptr;
        const char *shortcut = nullptr;
        const char *button = nullptr;
    };
    void addMenuItems(std::initializer_list<MenuDef> items);
    void addToolSeparator(const QString &name, int width);
    void addMenuItem(
        const QString &name, const QString &caption, const QKeySequence &shortcut, const QString &buttonName);
    void addMenuSeparator();
    // Export, column set-up, close and the four navigation buttons, which every family has.
    void connectCommonButtons();
    // Whether a popup item may run the action of its button.
    virtual bool menuMayRun(const QToolButton *button) const;
    void setButtonShown(const QString &name, bool shown);
    bool buttonUsable(const QString &name, bool needVisible) const;

    // Disables the denied controls for good; runs with the first show.
    void applyControlRights();
    bool eventFilter(QObject *watched, QEvent *event) override;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    QVBoxLayout *m_root;
    QFrame *ttBar;
    QWidget *Panel1;
    LtGrid *m_grid;
    QMenu *m_popup = nullptr;
    QSize m_buttonSize { 67, 44 };

private:
    Tdm &m_dm;
    ListQuery m_query;
    bool m_created = false;
    QString m_rightsKey;
    QStringList m_denied; // lower case: rights compare names without regard to case
    QString m_rightsError; // why the rights could not be read
    bool m_rightsRead = false;
};
