#pragma once

#include "tfrmbase.h"

class QLabel;

// The busy window shown while a list loads: "正在获取数据...请稍后！".
class TfrmProcess : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmProcess(QWidget *parent = nullptr);

    QLabel *Label1;
};

// Hourglass cursor and the busy window for the life of the object, also when what
// runs meanwhile throws. The window is painted before the work starts. Nested
// scopes show one window.
class BusyScope
{
public:
    // `text` replaces the window's usual line (a long repair run says what it does).
    explicit BusyScope(QWidget *over = nullptr, const QString &text = {});
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    static bool active();
    // Puts a new line in the open busy window and repaints it (a long run says how
    // far it got); takes no input meanwhile. Nothing without a window.
    static void setText(const QString &text);
};
