#pragma once

#include <QDialog>

class QCheckBox;
struct AppSettings;

// The tip shown at the first start until the operator asks not to see it again.
class TfrmStartTip : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStartTip(const AppSettings &settings, QWidget *parent = nullptr);

    // The operator closed it with "帮助说明(&Y)".
    bool helpRequested() const { return m_help; }

public slots:
    void btnCloseClick();
    void btnHelpClick();

private:
    void remember();

    const AppSettings &m_settings;
    QCheckBox *chkNoShow;
    bool m_help = false;
};
