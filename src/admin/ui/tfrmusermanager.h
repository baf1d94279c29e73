#pragma once

#include "tfrmbasemanager.h"

class QTreeWidget;
class QTreeWidgetItem;

// The operator manager: the rights tree of the selected operator on the left, the
// operators on the right. Rights change only by "保存权限" and take effect at the
// operator's next login.
class TfrmUserManager : public TfrmBaseManager
{
    Q_OBJECT
public:
    explicit TfrmUserManager(Tdm &dm, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return TVQX; }
    QString selectedCode() const;
    // The operator whose rights the tree shows.
    const QString &treeCode() const { return m_treeCode; }
    // Selects the operator's row and loads his tree; false when he is not listed.
    bool selectOperator(const QString &code);

    QToolButton *btnAdd, *btnMod, *btnDel, *btnSave, *btnAll, *btnClear, *btnClose;

public slots:
    void btnAddClick();
    void btnModClick();
    void btnDelClick();
    void btnSaveClick();
    void btnAllClick();
    void btnClearClick();

protected:
    void loadList() override;

private:
    void loadTree(const QString &code);
    void checkAll(bool on);
    void reloadKeeping(const QString &code);

    QTreeWidget *TVQX;
    QString m_treeCode;
};
