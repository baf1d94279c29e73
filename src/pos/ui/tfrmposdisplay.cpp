/*
 * Shows a separate window facing the customer, with four centred labels: the last item, its price,
 * the total and the change. showSale fills the first three while a sale runs and clears the
 * change. showChange replaces the item with a thank-you line, blanks the price and adds the
 * change. placeOnSecondScreen moves the window full screen onto a screen that is not the primary
 * one, and does nothing when only one screen is attached.
 */
#include "tfrmposdisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// The Qt::Window flag makes the widget a top-level window even when a parent is given, so it can
// be moved to another screen.
TfrmPosDisplay::TfrmPosDisplay(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPosDisplay"));
    setWindowTitle(QStringLiteral("顾客显示"));
    setStyleSheet(QStringLiteral("background: #102040; color: white;"));
    // Each label starts from the window's font at the given point size. It is centred and
    // word-wrapped, and its own style sheet colour overrides the window's white text.
    const auto label = [this](const char *name, int points, bool bold, const char *color) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = font();
        f.setPointSize(points);
        f.setBold(bold);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(color)));
        return l;
    };
    lblItem = label("lblItem", 24, false, "#ffffff");
    lblPrice = label("lblPrice", 28, true, "#ffe082");
    lblTotal = label("lblTotal", 56, true, "#ffca28");
    lblChange = label("lblChange", 36, true, "#80e27e");
    auto *root = new QVBoxLayout(this);
    root->addStretch();
    root->addWidget(lblItem);
    root->addWidget(lblPrice);
    root->addSpacing(30);
    root->addWidget(lblTotal);
    root->addWidget(lblChange);
    root->addStretch();
    // Starts in the idle state: the welcome line, no price, a total of 0.00 and no change.
    showSale({}, {}, QStringLiteral("0.00"));
    resize(800, 480);
}

void TfrmPosDisplay::showSale(const QString &lastItem, const QString &lastPrice, const QString &total)
{
    // An empty item shows the welcome line instead. An empty price leaves the price label blank
    // rather than showing a bare currency sign.
    lblItem->setText(lastItem.isEmpty() ? QStringLiteral("欢迎光临") : lastItem);
    lblPrice->setText(lastPrice.isEmpty() ? QString() : QStringLiteral("￥") + lastPrice);
    lblTotal->setText(QStringLiteral("合计 ￥") + total);
    lblChange->clear();
}

void TfrmPosDisplay::showChange(const QString &total, const QString &change)
{
    lblItem->setText(QStringLiteral("谢谢惠顾，欢迎再次光临!"));
    lblPrice->clear();
    lblTotal->setText(QStringLiteral("合计 ￥") + total);
    lblChange->setText(QStringLiteral("找零 ￥") + change);
}

void TfrmPosDisplay::placeOnSecondScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return;
    // Of the first two screens, the one that is not primary is used. With screens {A primary, B}
    // this picks B, and with {B, A primary} it also picks B.
    QScreen *second = screens.at(1) == QGuiApplication::primaryScreen() ? screens.at(0) : screens.at(1);
    setGeometry(second->geometry());
    // The full-screen flag is added to the current state bits after the geometry is set, so the
    // window fills the screen it was just moved to.
    setWindowState(windowState() | Qt::WindowFullScreen);
}
