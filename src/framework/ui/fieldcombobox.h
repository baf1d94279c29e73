#pragma once

#include "fieldsearch.h"

#include <QComboBox>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "查询字段" list of the search bars: its items are the page's search fields,
// refilled each time it drops down. Typed keys are swallowed (the list is picked, not
// typed into); Enter asks to move on to the search box.
class FieldComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit FieldComboBox(QWidget *parent = nullptr);

    void clearFields();
    void addField(const SearchField &field);
    // The field shown, nullptr when the box shows nothing.
    const SearchField *currentField() const;
    // Shows the item with this caption; false when there is none.
    bool chooseCaption(const QString &caption);

    void showPopup() override;

signals:
    void aboutToShowPopup();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    SearchFields m_fields;
};

// Shows the message that stopped a search, as a warning or a notice by its title.
void showSearchMessage(const QString &title, const QString &text);

// The widgets of a list page's field search, named as every page names them;
// a page holds them by deriving from it and lays them out itself. The
// field list is cleared and filled by `fill` each time it drops down, and Enter
// in it moves on to the search box.
struct FieldSearchBar
{
    QLabel *Label1 = nullptr;
    FieldComboBox *cbbField = nullptr;
    QLabel *lblKey = nullptr;
    QLineEdit *edtKey = nullptr;
    QCheckBox *cbxLike = nullptr;
    QPushButton *btnSearch = nullptr;
};
FieldSearchBar makeFieldSearchBar(QWidget *parent, const QString &exactCaption, const QString &searchCaption,
    const std::function<void()> &fill);
// The field chosen in the box, or nullptr after asking the operator to choose one.
const SearchField *chosenField(FieldComboBox *box);
