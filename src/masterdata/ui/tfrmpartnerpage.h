#pragma once

#include "partners.h"
#include "sheetimport.h"
#include "tfrmbasebaseinfoleftmanager.h"

#include <functional>

class QPushButton;
class TfrmPartnerInput;

// List of customers/suppliers or of employees: the class tree filters it, the search
// bar searches it, the editor opens on the current row, and the pinyin initials of the
// whole list can be made again in one go.
class TfrmPartnerPage : public TfrmBaseBaseInfoLeftManager
{
    Q_OBJECT
public:
    struct Texts
    {
        QString emptyList;
        QString emptyPinyin;
        QString deleteQuestion;
        QString importCaption;
        SheetImport::Target importTarget;
    };
    using EditorFactory = std::function<TfrmPartnerInput *(Tdm &dm, QWidget *parent)>;

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;

    QPushButton *BitBtn1;

public slots:
    // "生成拼音简码"
    void BitBtn1Click();

protected:
    TfrmPartnerPage(Tdm &dm, const QString &formName, const QString &caption, const PartnerTable &table,
        const GridColumns &columns, const SearchFields &search, const Texts &texts, EditorFactory editor,
        QWidget *parent);

private:
    // Shows the editor in one mode; the code of the last record it stored, or empty.
    QString runEditor(const std::function<void(TfrmPartnerInput &)> &mode);

    const PartnerTable &m_table;
    Texts m_texts;
    EditorFactory m_editor;
};
