#pragma once

#include "tfrmbase.h"

class QTableWidget;
class Tdm;
struct SingleList;

// The dialog of the five name lists: add, rename, delete and choose a name.
class TfrmGroup : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmGroup(Tdm &dm, QWidget *parent = nullptr);

    // Sets caption and list of the type (2 brands .. 6 units) and shows the dialog.
    void ShowME(int tableType);
    // Sets caption and list without showing (for a test).
    void prepare(int tableType);
    QString FClassName;

    QTableWidget *grid() const { return DBGrid1; }
    QString currentName() const;
    void btnAddClick();
    void btnModClick();
    void btnDelClick();
    void BitBtn1Click();

private:
    void refresh(int row = 0);

    Tdm &m_dm;
    const SingleList *m_list = nullptr;
    QTableWidget *DBGrid1;
};

// The dialog of a name-list menu item (mmPinPai, mmkg, mmInOutType, mmJZ, mmDW);
// returns the chosen name, empty when closed without choosing.
QString openGroupDialog(Tdm &dm, const QString &menuName, QWidget *parent = nullptr);
// The same by type number, for the goods editor's brand, season and unit buttons.
QString openGroupDialog(Tdm &dm, int tableType, QWidget *parent = nullptr);
