#pragma once

#include <QDialog>

class LtGrid;
class QPushButton;
class Tdm;

// "库存警报": the stock rows outside their variant's lower or upper limit, shown
// once after start-up.
class TfrmShowStockWarning : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmShowStockWarning(Tdm &dm, QWidget *parent = nullptr);

    LtGrid *DBGrid1;
    QPushButton *btnOK;

protected:
    void done(int result) override;

private:
    Tdm &m_dm;
};
