#pragma once

#include "numbertext.h"

#include <QLineEdit>

// The box every typed number goes through (prices, discounts, balances, stock limits).
// It reads its text by NumberText's rule; a save asks check() first, which refuses
// malformed text with a warning and puts the focus back on the box.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // The name used in the messages ("入库价").
    void setCaption(const QString &caption) { m_caption = caption; }
    const QString &caption() const { return m_caption; }
    void setOptions(const NumberText::Options &options);

    NumberText::Result parsed() const { return NumberText::parse(text(), m_caption, m_options); }
    // The typed value; 0 for empty or refused text (check() first).
    Money value() const { return parsed().value; }
    // Shows a stored value with all its decimals.
    void setValue(const Money &value) { setText(NumberText::edited(value)); }

    // False after the warning, with the focus on the box and its text selected.
    bool check();
    // check() on every visible, enabled box under `form`, in tab order; false at the first refusal.
    static bool checkAll(QWidget *form);

private:
    QString m_caption;
    NumberText::Options m_options;
};
