#pragma once

#include <QString>

#include <span>

// The main menu and the home page as tables: the window builds itself from
// them, and the rights catalogue and the tests check against them.
namespace MainMenu {

// What choosing an item does.
enum class Action {
    Page,       // a page in the tab strip, one per kind
    Modal,      // a modal dialog made and freed on each use
    ListDialog, // the common single-column list dialog with its list number
    Command,    // handled by the main window itself
};

enum class Separator { None, Line, HiddenLine };

struct Item {
    const char *name;    // objectName of the menu item; also the rights name
    const char *caption;
    Action action;
    Separator after = Separator::None;
    bool hidden = false;
};

struct Menu {
    const char *name;
    const char *caption;
    std::span<const Item> items;
};

std::span<const Menu> menus();
// nullptr when no item has that name (letter case ignored, as rights compare names).
const Item *find(const QString &name);

struct HomeButton {
    const char *caption;
    const char *menuItem;
};

struct HomeTab {
    const char *caption;
    std::span<const HomeButton> buttons;
};

std::span<const HomeTab> homeTabs();
// The tab selected when the home page opens.
inline constexpr int HomeStartTab = 2;

} // namespace MainMenu
