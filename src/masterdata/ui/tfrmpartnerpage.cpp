/*
 * Runs the list page shared by partner kinds: the constructor wires the base list manager to one
 * PartnerTable, and adds an import action and a button that remakes pinyin initials. Each add,
 * edit or view creates a fresh editor through the factory, runs it in one mode and hands the base
 * helper the last code it stored. Deleting asks the base helper with an in-use check and a
 * removal, and reloads the list only when a row was deleted.
 */
#include "tfrmpartnerpage.h"
#include "pinyincodes.h"

#include "lterror.h"
#include "ltgrid.h"
#include "tdm.h"
#include "tfrmexcelimport.h"
#include "tfrmpartnerinput.h"
#include "userdialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include <memory>

TfrmPartnerPage::TfrmPartnerPage(Tdm &dm, const QString &formName, const QString &caption, const PartnerTable &table,
    const GridColumns &columns, const SearchFields &search, const Texts &texts, EditorFactory editor, QWidget *parent)
    : TfrmBaseBaseInfoLeftManager(dm, formName, caption, parent)
    , m_table(table)
    , m_texts(texts)
    , m_editor(std::move(editor))
{
    setColumns(columns);
    setKeyFields({ table.codeField });
    setListQuery(selectOf(columns, table.table));
    setDefaultOrder(table.codeField);
    setSearchFields(search);
    setClassTable(table.classTable);

    // The import dialog is opened with the target given in the page's texts.
    offerImport(texts.importCaption, [this] { return TfrmExcelImport::run(this->dm(), m_texts.importTarget, this); });

    BitBtn1 = new QPushButton(QStringLiteral("生成拼音简码"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // The button is added only when Panel2 has a horizontal layout. It goes before the bar's last
    // item, after an 8-pixel gap; count() is read again after the spacing is inserted, so the
    // button lands between the gap and that last item.
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel2->layout())) {
        bar->insertSpacing(bar->count() - 1, 8);
        bar->insertWidget(bar->count() - 1, BitBtn1);
    }
    connect(BitBtn1, &QPushButton::clicked, this,
        [this] { guarded(QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); }); });
}

QString TfrmPartnerPage::runEditor(const std::function<void(TfrmPartnerInput &)> &mode)
{
    // The editor lives only for this call and is destroyed when runEditor returns.
    std::unique_ptr<TfrmPartnerInput> editor(m_editor(dm(), this));
    mode(*editor);
    // The last entry is the newest code; after a rename it is the new code.
    return editor->storedCodes().isEmpty() ? QString() : editor->storedCodes().last();
}

void TfrmPartnerPage::AddRecord()
{
    TfrmBaseBaseInfoManager::runEditor(
        m_table.codeField, [this] { return runEditor([](TfrmPartnerInput &e) { e.AddRecord(); }); });
}

void TfrmPartnerPage::EditRecord()
{
    openCurrent(m_table.codeField, m_texts.emptyList, [this](const QVariant &code) {
        // The grid value is trimmed, so padded codes still match the stored record.
        return runEditor([&](TfrmPartnerInput &e) { e.EditRecord(code.toString().trimmed()); });
    });
}

void TfrmPartnerPage::ViewRecord()
{
    openCurrent(m_table.codeField, m_texts.emptyList, [this](const QVariant &code) {
        return runEditor([&](TfrmPartnerInput &e) { e.ViewRecord(code.toString().trimmed()); });
    });
}

void TfrmPartnerPage::DelRecord()
{
    // The list is reloaded with its current filter only when deleteCurrent reports a deletion.
    if (deleteCurrent(
            m_table.codeField, m_texts.emptyList, m_texts.deleteQuestion,
            [this](const QVariant &code) { return Partners::inUse(dm(), m_table, code.toString().trimmed()); },
            [this](const QVariant &code) { Partners::remove(dm(), m_table, code.toString().trimmed()); }))
        RefreshRecord(listQuery().filter);
}

void TfrmPartnerPage::BitBtn1Click()
{
    // An empty list shows the emptyPinyin text and does nothing else.
    if (!listHasRows(m_texts.emptyPinyin))
        return;
    try {
        // The initials are remade for the rows selected by the list's current query, and then the
        // list is reloaded with the same filter.
        PinyinCodes::refresh(dm(), m_table.table, m_table.codeField, m_table.nameField, listQuery());
        RefreshRecord(listQuery().filter);
    } catch (const LtError &e) {
        ShowInfo(QStringLiteral("错误:") + e.message());
        return;
    }
    // Moving to the first row and the success message happen only when no error was thrown.
    grid()->first();
    ShowInfo(QStringLiteral("生成拼音简码成功。"));
}
