#pragma once

#include "tfrmbase.h"

class QPushButton;
class QTreeWidget;
class Tdm;

// The class picker of the record editors: returns the chosen class as "12)男装".
class TfrmClassSelect : public TfrmBaseDialog
{
    Q_OBJECT
public:
    explicit TfrmClassSelect(Tdm &dm, QWidget *parent = nullptr);

    // Builds the tree of the class table and shows the dialog modally.
    void ShowMe(const QString &classTableName);
    QString GetClass() const { return FClass; }

    // Loads the tree without showing the dialog (for an embedding caller or a test).
    void prepare(const QString &classTableName);
    QTreeWidget *tree() const { return TreeView1; }
    void choose();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();

    Tdm &m_dm;
    QString FTableName;
    QString FClass;
    QTreeWidget *TreeView1;
};

// The picker in one call: the chosen class text, or empty.
QString selectClass(Tdm &dm, const QString &classTableName, QWidget *parent = nullptr);
