#pragma once

#include "designdocument.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The property panel: the report and its page when nothing is chosen, a band when
// one is, else the first chosen object (a change goes to every chosen object).
// Each change is one step of the document's undo stack.
class DesignProperties : public QWidget
{
    Q_OBJECT
public:
    explicit DesignProperties(DesignDocument &doc, QWidget *parent = nullptr);

    // The band shown while no object is chosen; -1 for the report itself.
    void showBand(int band);
    void refresh();

private:
    QWidget *buildReportPage();
    QWidget *buildBandPage();
    QWidget *buildObjectPage();
    void refreshReport();
    void refreshBand();
    void refreshObject();
    void applyPage();
    void applyFont();
    void applyBand();
    void applyGeometry();
    void applyObject();
    void chooseColor(bool fill);
    void chooseImage();
    QDoubleSpinBox *mmBox(double min, double max);

    DesignDocument &m_doc;
    int m_band = -1;
    bool m_updating = false;
    QStackedWidget *m_stack = nullptr;

    // report
    QLineEdit *edtTitle = nullptr;
    QComboBox *cbPaper = nullptr;
    QDoubleSpinBox *edtPageWidth = nullptr, *edtPageHeight = nullptr;
    QCheckBox *chkAutoHeight = nullptr, *chkLandscape = nullptr;
    QDoubleSpinBox *edtLeft = nullptr, *edtTop = nullptr, *edtRight = nullptr, *edtBottom = nullptr;
    QFontComboBox *cbDefaultFont = nullptr;
    QDoubleSpinBox *edtDefaultSize = nullptr;

    // band
    QLineEdit *edtBandName = nullptr, *edtDataset = nullptr, *edtLink = nullptr;
    QDoubleSpinBox *edtBandHeight = nullptr, *edtColumnGap = nullptr, *edtColumnWidth = nullptr;
    QSpinBox *edtColumns = nullptr;
    QCheckBox *chkGrow = nullptr, *chkAllRecords = nullptr, *chkFirstPage = nullptr, *chkNewPage = nullptr;

    // object
    QFormLayout *m_objectForm = nullptr;
    QLineEdit *edtKind = nullptr;
    QDoubleSpinBox *edtX = nullptr, *edtY = nullptr, *edtW = nullptr, *edtH = nullptr;
    QLineEdit *edtText = nullptr;
    QComboBox *cbFormat = nullptr;
    QFontComboBox *cbFont = nullptr;
    QDoubleSpinBox *edtFontSize = nullptr;
    QCheckBox *chkBold = nullptr, *chkItalic = nullptr, *chkUnderline = nullptr;
    QComboBox *cbAlign = nullptr, *cbVAlign = nullptr;
    QCheckBox *chkWrap = nullptr, *chkShrink = nullptr;
    QCheckBox *chkBorderLeft = nullptr, *chkBorderTop = nullptr, *chkBorderRight = nullptr, *chkBorderBottom = nullptr;
    QDoubleSpinBox *edtLineWidth = nullptr, *edtPadding = nullptr;
    QCheckBox *chkDashed = nullptr;
    QPushButton *btnColor = nullptr, *btnFill = nullptr;
    QCheckBox *chkFill = nullptr;
    QLineEdit *edtImage = nullptr;
    QPushButton *btnImage = nullptr;
    QComboBox *cbBarcode = nullptr;
    QCheckBox *chkShowText = nullptr;
};
