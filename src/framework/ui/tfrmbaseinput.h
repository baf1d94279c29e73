#pragma once

#include "tfrmbase.h"

#include <QHash>
#include <functional>

class QAbstractButton;
class QAction;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Root of every record editor: the fields above, a line, and the button row
// 新增 / 保存 / 关闭 at the bottom right. `edtCode` is the record's code; an editor
// relabels it or places it where it wants.
class TfrmBaseInput : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmBaseInput(QWidget *parent = nullptr);

    QPushButton *btnAdd, *btnSave, *btnClose;
    QFrame *Bevel1;
    QLineEdit *edtCode;

protected:
    // A labelled edit in the next row of the field area.
    QLineEdit *addEdit(const QString &name, const QString &caption);
    // Any other control with its label in the next row.
    void addField(QWidget *field, const QString &caption);
    void setCaptionOf(QWidget *field, const QString &caption);
    // Orders Tab after the fields: 保存 first, then 新增 and 关闭.
    void finishTabOrder();
    // A box whose value comes from a picker opened by its small button: F4 and Down
    // open the picker from the keyboard too, and Space when the box cannot be typed in.
    void bindPicker(QLineEdit *box, QAbstractButton *button);
    void bindPicker(QLineEdit *box, QAction *action);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter on a focused push button presses it; elsewhere it moves on as in every window.
    void keyPressEvent(QKeyEvent *event) override;

    QFormLayout *m_fields;

private:
    QHash<QLineEdit *, std::function<void()>> m_pickers;
};
