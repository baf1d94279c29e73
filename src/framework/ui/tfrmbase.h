#pragma once

#include <QDialog>
#include <QWidget>

class QKeyEvent;

// Enter works like Tab in every window: a control that does not use Enter itself
// passes it on, and the window moves the focus to the next control in tab order
// (staying inside the window). True when the key was taken.
bool enterAsTab(QWidget *form, QKeyEvent *event);
// The next control after the focused one that can take the focus by Tab, within `form`.
QWidget *nextControl(QWidget *form);

// Root of every page of the main window.
class TfrmBase : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmBase(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Root of every dialog; centred on the window that opens it.
class TfrmBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBaseDialog(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
