#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class SqlResultModel;
class Tdm;

// "SQL脚本维护工具": the administrator's own SQL, as one query whose rows fill the
// grid or as update commands run line by line. Enter in the text starts a new
// line: the window does not move the focus on Enter as other windows do.
class TfrmSQL : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSQL(Tdm &dm, QWidget *parent = nullptr);

    QPlainTextEdit *memSQL;
    QTableView *DBGrid;
    QRadioButton *rbQuery, *rbUpdate;
    QPushButton *btnExec, *btnLoad, *btnClear, *btnExit;
    SqlResultModel *model() const { return m_model; }

public slots:
    void btnExecClick();
    void btnLoadClick();
    void btnClearClick();
    void btnExitClick();

private:
    Tdm &m_dm;
    SqlResultModel *m_model;
};
