#pragma once

#include <QWidget>

class QLabel;

// The customer-facing display: the total in large type with the last item and its
// price, and the change after settlement. It sits on the second screen when there
// is one.
class TfrmPosDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPosDisplay(QWidget *parent = nullptr);
    void showSale(const QString &lastItem, const QString &lastPrice, const QString &total);
    void showChange(const QString &total, const QString &change);
    // Moves to the second screen, full screen, when there is one.
    void placeOnSecondScreen();

    QLabel *lblItem, *lblPrice, *lblTotal, *lblChange;
};
