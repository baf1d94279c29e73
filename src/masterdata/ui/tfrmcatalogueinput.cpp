/*
 * Holds the shared flow of a catalogue record editor. The mode methods set m_key (empty for a new
 * record), load the record for edit and view, and show the form modally. CheckRecord tests the
 * required boxes and then the duplicates through Catalogues. Both save methods pass the concrete
 * editor's inputs through store, which keeps the stored key for savedKey.
 */
#include "tfrmcatalogueinput.h"

#include "columnlimit.h"
#include "lterror.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QLineEdit>

TfrmCatalogueInput::TfrmCatalogueInput(Tdm &dm, const Catalogue &cat, const QString &formName, QWidget *parent)
    : TfrmBaseBaseInfoInput(parent)
    , m_dm(dm)
    , m_cat(cat)
{
    setObjectName(formName);
}

void TfrmCatalogueInput::bindColumn(const QString &field, QLineEdit *edit)
{
    limitToColumn(edit, m_cat.table, field);
    m_columnEdits.insert(field, edit);
}

void TfrmCatalogueInput::AddRecord()
{
    TfrmBaseBaseInfoInput::AddRecord();
    // Clearing the key leaves savedKey empty unless the new record is actually stored.
    m_key = QVariant();
    showModal();
}

void TfrmCatalogueInput::loadCurrent()
{
    loadRecord(Catalogues::load(m_dm, m_cat, m_key, loadedFields()));
}

void TfrmCatalogueInput::EditRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::EditRecord(code);
    // unlockEdit runs after the base edit setup, so a subclass can reopen a key box the base has
    // just locked.
    unlockEdit();
    m_key = code;
    // A failed load in edit mode is shown and the form is never opened. ViewRecord has no such
    // catch, so its load errors leave the method.
    try {
        loadCurrent();
    } catch (const LtError &e) {
        ShowError(e.message());
        return;
    }
    showModal();
}

void TfrmCatalogueInput::ViewRecord(const QString &code)
{
    TfrmBaseBaseInfoInput::ViewRecord(code);
    m_key = code;
    loadCurrent();
    showModal();
}

bool TfrmCatalogueInput::CheckRecord()
{
    for (const Required &r : required()) {
        if (r.edit->text().trimmed().isEmpty())
            return refuse(r.edit, r.message);
    }
    // New records are tested on every unique field, edited ones on the names the
    // database keeps unique, leaving the record itself out.
    const QVariant except = FOpt == TOpType::otEdit ? m_key : QVariant();
    if (const UniqueField *u = Catalogues::firstDuplicate(m_dm, m_cat, inputs(FOpt == TOpType::otAdd), except)) {
        QLineEdit *edit = m_columnEdits.value(u->field);
        // When no box is bound to the duplicate field, the message appears as a plain warning and
        // the check fails without focusing a box.
        return edit ? refuse(edit, u->message, true) : (ShowWarning(u->message), false);
    }
    return true;
}

bool TfrmCatalogueInput::store(bool adding)
{
    try {
        // The key returned by the insert becomes m_key, so savedKey and later edits refer to the
        // new record.
        if (adding)
            m_key = Catalogues::insert(m_dm, m_cat, inputs(true));
        else
            Catalogues::update(m_dm, m_cat, m_key, inputs(false));
        afterSave();
        return true;
    } catch (const DuplicateError &e) {
        ShowWarning(e.message());
        return false;
    } catch (const DbError &e) {
        return storeFailed(e.message());
    }
}

bool TfrmCatalogueInput::SaveAddRecord()
{
    return store(true);
}

bool TfrmCatalogueInput::SaveEditRecord()
{
    return store(false);
}
