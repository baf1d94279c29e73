#pragma once

#include <QComboBox>
#include <functional>

// A filter box whose drop-down is a picker window: dropping it down (click, F4,
// Alt+Down) runs the picker, and the box shows what was chosen. Typed keys are
// ignored, so it only ever holds a picked value.
class PickerComboBox : public QComboBox
{
    Q_OBJECT
public:
    using Picker = std::function<QString()>;
    explicit PickerComboBox(QWidget *parent = nullptr);

    // Returns the chosen text, empty when the picker was left without a choice.
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    void setValue(const QString &text);
    QString value() const { return currentText().trimmed(); }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Picker m_picker;
};
