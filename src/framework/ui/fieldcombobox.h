#pragma once

#include "fieldsearch.h"

#include <QComboBox>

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
