#pragma once

#include <QList>
#include <QWidget>

class QTabWidget;
class QToolButton;
class TfrmMain;

// The home page: large buttons on eight tabs, each standing for a main-menu
// item. It refuses every close request, so it stays the first tab.
class TfrmUI : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmUI(TfrmMain &main, QWidget *parent = nullptr);

    // A button is enabled when its menu item exists in this build; rights are
    // answered at the click, with the no-permission message.
    void refreshButtons();
    QTabWidget *uiPage() const { return UiPage; }
    QList<QToolButton *> buttons() const { return m_buttons; }

public slots:
    void buttonClick(const QString &menuName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TfrmMain &m_main;
    QTabWidget *UiPage;
    QList<QToolButton *> m_buttons;
};
