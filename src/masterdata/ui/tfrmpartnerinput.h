#pragma once

#include "partners.h"
#include "tfrmbasebaseinfoinput.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// Editor of a customer/supplier or an employee, found by its code. Both number new
// records by themselves when the setting says so, keep the pinyin initials in step with
// the name, pick the class from the class tree and can rename the code of a stored record.
// A concrete editor places its own fields and turns them into stored values.
class TfrmPartnerInput : public TfrmBaseBaseInfoInput
{
    Q_OBJECT
public:
    void AddRecord() override;
    void EditRecord(const QString &code) override;
    void ViewRecord(const QString &code) override;

    bool SaveAddRecord() override;
    bool SaveEditRecord() override;
    void ClearInputs() override;

    // Every code this editor stored or renamed a record to, the last one last.
    const QStringList &storedCodes() const { return m_stored; }
    bool automatic() const;

    QLineEdit *edtName, *edtIMCode, *edtClass;
    QToolButton *btn1, *btnClass;

public slots:
    void edtNameChange(const QString &text);
    void edtClassRightButtonClick();
    void btn1Click();

protected:
    struct CodeChangeTexts
    {
        bool ask = false; // documents follow the code: the operator confirms first
        QString done;
    };

    TfrmPartnerInput(Tdm &dm, const PartnerTable &table, const QString &formName, QWidget *parent);

    // What is stored: the fields without the code, plus the bookkeeping of a new or edited record.
    virtual Partners::Values inputs(bool adding) const = 0;
    virtual QStringList loadedFields() const = 0;
    virtual void loadRecord(const QVariantMap &row) = 0;
    // Runs after a stored record, in the same save.
    virtual void afterSave() { }
    virtual CodeChangeTexts codeChangeTexts() const = 0;
    QString NextAutoCode() const override;

    // The field grid: two label-and-field pairs a row.
    void place(int row, int column, QWidget *field, const QString &caption, int span = 1);
    // A box stored in `column` of the table, limited to its width; no column: not stored as typed.
    QLineEdit *newEdit(const QString &name, const QString &column);
    QComboBox *newList(const QString &name, const QStringList &items);
    // Blank code, then (new records with a typed code) one already stored; false after refusing.
    bool checkCode(const QString &blankMessage);
    bool checkNewCode();
    int classId() const;
    void loadClass(const QVariant &classId);

    bool eventFilter(QObject *watched, QEvent *event) override;

    Tdm &dm() const { return m_dm; }
    const PartnerTable &table() const { return m_table; }
    const QString &currentCode() const { return m_code; }

private:
    bool store(bool adding);
    // Loads the stored record into the fields; false (after any message) when it is not there.
    bool loadStored(const QString &code);

    Tdm &m_dm;
    const PartnerTable &m_table;
    QString m_code;
    QStringList m_stored;
    QGridLayout *m_grid;
};
