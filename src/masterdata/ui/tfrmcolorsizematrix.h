#pragma once

#include "goods.h"
#include "tfrmbase.h"

class QListWidget;
class QPushButton;
class Tdm;

// Chooses several colours and several sizes at once; the goods editor makes one
// variant row of every pair. Keyboard first: Space ticks, Tab moves between the
// lists, Enter generates.
class TfrmColorSizeMatrix : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmColorSizeMatrix(Tdm &dm, QWidget *parent = nullptr);

    QList<Goods::NamedCode> chosenColors() const;
    QList<Goods::NamedCode> chosenSizes() const;
    // Ticks the entries with these names (for a caller that knows them, and for tests).
    void tick(const QStringList &colors, const QStringList &sizes);
    bool isEmpty() const;

    QListWidget *lstColor, *lstSize;
    QPushButton *btnOK, *btnCancel;

public slots:
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
