#pragma once

#include "designcontext.h"
#include "designdocument.h"

#include <QDialog>
#include <QHash>

class DesignCanvas;
class DesignProperties;
class QAction;
class QListWidget;
class QScrollArea;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The report designer "报表设计": the bands and objects of one template on the
// engine's model, a property panel, the report's fields and variables, a preview
// on the data of the output it was opened for, and saving into the home folder's
// Reports/ (the delivered template stays as the default to go back to).
class TfrmReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // Loads the template of `context`; a template that cannot be read is reported
    // and the window starts empty (loaded() is false).
    explicit TfrmReportDesigner(const DesignContext &context, QWidget *parent = nullptr);

    bool loaded() const { return m_loaded; }
    DesignDocument &document() { return m_doc; }
    DesignCanvas *canvas() const { return m_canvas; }
    QAction *action(const QString &objectName) const;

    // The toolbar's commands, for the buttons and for tests.
    bool save();
    void preview();
    void restoreDefault();
    void insertObject(ReportObject::Kind kind);
    void copy();
    void paste();
    // A field or variable (the list's text for it) put into the chosen text, or as a
    // new text into the current band.
    void dropField(const QString &text);

    // Closing asks to save a changed template; a failed save keeps the window open.
    void reject() override;

private:
    void buildUi();
    void buildActions(QToolBar *bar);
    void fillBands();
    void fillFields();
    void updateTitle();
    bool mayClose();
    void load();

    DesignContext m_context;
    DesignDocument m_doc;
    bool m_loaded = false;
    int m_band = -1;
    DesignCanvas *m_canvas = nullptr;
    DesignProperties *m_properties = nullptr;
    QListWidget *lvBands = nullptr;
    QTreeWidget *tvFields = nullptr;
    QHash<QString, QAction *> m_actions;
};
