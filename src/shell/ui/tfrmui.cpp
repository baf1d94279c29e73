/*
 * The home page: a tab widget with one sheet for each entry of MainMenu::homeTabs. Each sheet has
 * a coloured heading and a six-column grid of tool buttons. Each button's object name is the name
 * of a main-menu action, and it shows a drawn badge. A click looks the action up on TfrmMain and
 * triggers it. refreshButtons enables each button through TfrmMain::isAvailable. closeEvent
 * ignores every close.
 */
#include "tfrmui.h"

#include "mainmenu.h"
#include "tfrmmain.h"
#include "userdialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Tabs of a fixed size, 100 wide and 35 high, whatever their text.
class FixedTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    // The tab index is ignored, so every tab gets the same size.
    QSize tabSizeHint(int) const override { return {100, 35}; }
};

class HomeTabWidget : public QTabWidget
{
public:
    explicit HomeTabWidget(QWidget *parent)
        : QTabWidget(parent)
    {
        // Installed in the constructor, before any tab is added.
        setTabBar(new FixedTabBar(this));
    }
};

// One colour per tab, so the groups are told apart at a glance.
const QColor kTabColours[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0), QColor(0xc6, 0x28, 0x28),
                              QColor(0x6a, 0x1b, 0x9a), QColor(0xef, 0x6c, 0x00), QColor(0x00, 0x83, 0x8f),
                              QColor(0x45, 0x5a, 0x64), QColor(0x5d, 0x40, 0x37)};

// A plain badge with the caption's first character in place of a picture.
QIcon badge(const QString &caption, const QColor &colour)
{
    // Drawn at 96×96 and shown at 48×48, so the badge is scaled down by half. It is a rounded
    // square inset 4 pixels with an 18-pixel radius.
    QPixmap pix(96, 96);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 4, 88, 88), 18, 18);
    QFont f = p.font();
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // left(1) of an empty caption is empty, which gives a plain coloured square.
    p.drawText(pix.rect(), Qt::AlignCenter, caption.left(1));
    // Painting is ended before the pixmap is wrapped in the icon.
    p.end();
    return QIcon(pix);
}

} // namespace

TfrmUI::TfrmUI(TfrmMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmUI"));
    setWindowTitle(QStringLiteral("软件首页"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    UiPage = new HomeTabWidget(this);
    UiPage->setObjectName(QStringLiteral("UiPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(UiPage);

    const auto tabs = MainMenu::homeTabs();
    for (int t = 0; t < int(tabs.size()); ++t) {
        auto *sheet = new QWidget(UiPage);
        // Sheet names count from 1: UiSheet1, UiSheet2, and so on.
        sheet->setObjectName(QStringLiteral("UiSheet%1").arg(t + 1));
        sheet->setAutoFillBackground(true);
        sheet->setPalette(pal);
        auto *grid = new QGridLayout(sheet);
        grid->setContentsMargins(32, 28, 32, 28);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(20);
        // The heading uses the trimmed caption; the tab label at addTab uses it untrimmed.
        const QString title = QString::fromUtf8(tabs[t].caption).trimmed();
        auto *heading = new QLabel(title, sheet);
        QFont hf = heading->font();
        hf.setPixelSize(20);
        hf.setBold(true);
        heading->setFont(hf);
        // Tab index t selects both the heading colour and the badge colour from kTabColours, which
        // holds eight entries.
        heading->setStyleSheet(QStringLiteral("color: %1;").arg(kTabColours[t].name()));
        constexpr int columns = 6;
        // The heading fills row 0 across all six columns; buttons start at row 1.
        grid->addWidget(heading, 0, 0, 1, columns);
        const auto buttons = tabs[t].buttons;
        for (int b = 0; b < int(buttons.size()); ++b) {
            const QString caption = QString::fromUtf8(buttons[b].caption);
            const QString menuName = QLatin1String(buttons[b].menuItem);
            auto *button = new QToolButton(sheet);
            // The object name is the menu item name; refreshButtons reads it back to ask TfrmMain
            // about availability.
            button->setObjectName(menuName);
            button->setText(caption);
            button->setIcon(badge(caption, kTabColours[t]));
            button->setIconSize(QSize(48, 48));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setFixedSize(128, 96);
            button->setCursor(Qt::PointingHandCursor);
            // A tooltip is set only when TfrmMain has an action of that name.
            if (const QAction *a = m_main.menuItem(menuName))
                button->setToolTip(a->text());
            // menuName is captured by value, so each button keeps its own name after the loop
            // moves on.
            connect(button, &QToolButton::clicked, this, [this, menuName] { buttonClick(menuName); });
            // Buttons fill rows of six, e.g. b = 7 lands in row 1 + 7/6 = 2, column 7 % 6 = 1.
            grid->addWidget(button, 1 + b / columns, b % columns);
            m_buttons << button;
        }
        grid->setColumnStretch(columns, 1);
        // The stretch column and row sit just past the last button, keeping the buttons packed
        // top-left. With 8 buttons, the rows used are 1–2 and the stretch row is 1 + (8 + 5)/6 =
        // 3.
        grid->setRowStretch(1 + (int(buttons.size()) + columns - 1) / columns, 1);
        UiPage->addTab(sheet, QString::fromUtf8(tabs[t].caption));
    }
    UiPage->setCurrentIndex(MainMenu::HomeStartTab);
}

void TfrmUI::refreshButtons()
{
    // as_const keeps the member list from being detached while it is iterated.
    for (QToolButton *b : std::as_const(m_buttons))
        b->setEnabled(m_main.isAvailable(b->objectName()));
}

void TfrmUI::buttonClick(const QString &menuName)
{
    // An enabled action runs. Otherwise the no-permission message appears only when isAllowed
    // refuses, and a disabled but allowed item does nothing.
    QAction *a = m_main.menuItem(menuName);
    if (a && a->isEnabled())
        a->trigger();
    else if (!m_main.isAllowed(menuName))
        ShowInfo(QStringLiteral("对不起，您没有查看该应用的权限，请与管理员联系。"));
}

void TfrmUI::closeEvent(QCloseEvent *event)
{
    // Every close request is ignored, so the page can't be closed.
    event->ignore();
}
