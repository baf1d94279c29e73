#pragma once

#include "tfrmbasebaseinfoleftmanager.h"

class LtGrid;
class QPushButton;
class QSplitter;

// Goods list: the styles of the class tree's class or of a field search above, and
// the colour × size variants of the current style below.
class TfrmZlSp : public TfrmBaseBaseInfoLeftManager
{
    Q_OBJECT
public:
    explicit TfrmZlSp(Tdm &dm, QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;
    void RefreshRecord(const Condition &where) override;

    // Reloads the lower grid for the current style.
    void loadVariants();
    // N17: deletes the current variant of the lower grid.
    void N17Click();
    // "生成拼音简码": new pinyin codes for every style of the list.
    void BitBtn1Click();
    // "条码标签打印(&P)": the label window with the current style's variants.
    void btnPrintSNClick();

    LtGrid *DBGridEh1;
    QSplitter *Splitter1;
    QPushButton *btnPrintSN, *BitBtn1;
    QMenu *PopupMenu2;

protected:
    void FormClose() override;

private:
    QString currentCode() const;
    // Shows the editor in one mode; the code of the style it stored, or empty.
    template <typename Mode> QString runEditor(Mode mode);
    bool m_variantLayoutRestored = false;
};
