#pragma once

#include "catalogueorder.h"
#include "catalogues.h"
#include "tfrmbasebaseinfomanager.h"

#include <functional>
#include <memory>

class TfrmCatalogueInput;

// List page of a small catalogue: its columns and query, the messages of its
// operations, and the editor it opens on the current row.
class TfrmCataloguePage : public TfrmBaseBaseInfoNotLeftManager
{
    Q_OBJECT
public:
    struct Texts
    {
        QString emptyEdit, emptyView, emptyDelete, question;
        bool informDeleted = false;
    };
    using EditorFactory = std::function<TfrmCatalogueInput *(Tdm &dm, QWidget *parent)>;

    void AddRecord() override;
    void EditRecord() override;
    void DelRecord() override;
    void ViewRecord() override;

protected:
    TfrmCataloguePage(Tdm &dm, const QString &formName, const QString &caption, const Catalogue &cat,
        const GridColumns &columns, const Texts &texts, EditorFactory editor, QWidget *parent);

private:
    // Shows the editor in one mode; the key of the record it stored, or empty.
    QString runEditor(const std::function<void(TfrmCatalogueInput &)> &mode);
    QVariant currentKey() const;
    // Colours and sizes: listed in the shop's order, with buttons that move an entry.
    void addOrderButtons(const CatalogueOrder::List &list, const QStringList &fields);
    void moveRecord(int step);

    const Catalogue &m_cat;
    Texts m_texts;
    EditorFactory m_editor;
};

class TfrmZlColor : public TfrmCataloguePage
{
    Q_OBJECT
public:
    explicit TfrmZlColor(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmSize : public TfrmCataloguePage
{
    Q_OBJECT
public:
    explicit TfrmSize(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmZlCKInfo : public TfrmCataloguePage
{
    Q_OBJECT
public:
    explicit TfrmZlCKInfo(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmZlFeeClass : public TfrmCataloguePage
{
    Q_OBJECT
public:
    explicit TfrmZlFeeClass(Tdm &dm, QWidget *parent = nullptr);
};

class TfrmZlBank : public TfrmCataloguePage
{
    Q_OBJECT
public:
    explicit TfrmZlBank(Tdm &dm, QWidget *parent = nullptr);
};

// Registers the catalogue pages with the main window's menu.
void registerMasterDataPages();
