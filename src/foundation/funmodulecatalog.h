#pragma once

#include <span>

// The complete function catalogue seeded into ZlFunModule of a new account set
// (and copied for the administrator into ZlUserModule).
struct FunModuleRow {
    int mainKey;          // function identifier
    int upKey;            // MainKey of the parent group, 0 for a top group
    const char *enName;   // objectName of the menu item or control that the function gates
    const char *chName;   // caption shown in the rights tree
    int ifForm;           // 1 menu entry opening a page or dialog, 0 a control inside a page
};

std::span<const FunModuleRow> funModuleCatalog();
