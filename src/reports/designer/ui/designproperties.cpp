/*
 * Edits the report, one band or the chosen objects through three stacked form pages, and sends
 * every change to the DesignDocument. refresh() chooses the page: chosen objects win, then a band
 * set by showBand, then the report itself, and it loads that page's widgets from the document.
 * m_updating is set while widgets are loaded, so the signals their setters raise do not write
 * back. Each apply slot reads the widgets and calls one document setter, whose changed signal runs
 * refresh() again. On the object page the sending widget decides which property is written, so a
 * change made with several objects chosen alters only that property on each.
 */
#include "designproperties.h"

#include "designfields.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct Paper
{
    // Page sizes in millimetres, portrait; the last entry's height of 0 marks a continuous roll.
    const char *name;
    double width, height;
};
// "57 毫米小票" is the receipt roll: as long as its content.
const Paper Papers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250},
                        {"Letter", 215.9, 279.4}, {"57 毫米小票", 57, 0}};
// The combo entry after all named papers; it is chosen when width and height match none of them.
const QString CustomPaper = QStringLiteral("自定义");

// Shows the colour name on the button with the colour as background. Text is white when lightness
// is below 128 and black otherwise. An invalid colour shows "无" and clears the style.
void swatch(QPushButton *button, const QColor &color)
{
    button->setText(color.isValid() ? color.name() : QStringLiteral("无"));
    button->setStyleSheet(color.isValid() ? QStringLiteral("background:%1;color:%2")
                                                .arg(color.name(), color.lightness() < 128 ? "white" : "black")
                                          : QString());
}

} // namespace

DesignProperties::DesignProperties(DesignDocument &doc, QWidget *parent)
    : QWidget(parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("pnlProperties"));
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(buildReportPage());
    m_stack->addWidget(buildBandPage());
    m_stack->addWidget(buildObjectPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    layout->addStretch();
    // Both edits and selection changes re-run refresh, so the shown page follows clicks on the
    // canvas.
    connect(&m_doc, &DesignDocument::changed, this, &DesignProperties::refresh);
    connect(&m_doc, &DesignDocument::selectionChanged, this, &DesignProperties::refresh);
    refresh();
}

// Keyboard tracking is off, so valueChanged fires once when typing is committed, not on every
// keystroke, and each commit becomes one document change.
QDoubleSpinBox *DesignProperties::mmBox(double min, double max)
{
    auto *box = new QDoubleSpinBox(this);
    box->setRange(min, max);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" 毫米"));
    box->setKeyboardTracking(false);
    return box;
}

QWidget *DesignProperties::buildReportPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(new QLabel(QStringLiteral("<b>报表</b>"), page));
    edtTitle = new QLineEdit(page);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    form->addRow(QStringLiteral("标题"), edtTitle);
    cbPaper = new QComboBox(page);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const Paper &p : Papers)
        cbPaper->addItem(QString::fromUtf8(p.name));
    cbPaper->addItem(CustomPaper);
    form->addRow(QStringLiteral("纸张"), cbPaper);
    edtPageWidth = mmBox(10, 2000);
    edtPageWidth->setObjectName(QStringLiteral("edtPageWidth"));
    form->addRow(QStringLiteral("宽"), edtPageWidth);
    edtPageHeight = mmBox(10, 2000);
    edtPageHeight->setObjectName(QStringLiteral("edtPageHeight"));
    form->addRow(QStringLiteral("高"), edtPageHeight);
    chkAutoHeight = new QCheckBox(QStringLiteral("连续纸，长度随内容"), page);
    chkAutoHeight->setObjectName(QStringLiteral("chkAutoHeight"));
    form->addRow(QString(), chkAutoHeight);
    chkLandscape = new QCheckBox(QStringLiteral("横向"), page);
    chkLandscape->setObjectName(QStringLiteral("chkLandscape"));
    form->addRow(QStringLiteral("方向"), chkLandscape);
    edtLeft = mmBox(0, 500);
    edtTop = mmBox(0, 500);
    edtRight = mmBox(0, 500);
    edtBottom = mmBox(0, 500);
    edtLeft->setObjectName(QStringLiteral("edtMarginLeft"));
    form->addRow(QStringLiteral("左边距"), edtLeft);
    form->addRow(QStringLiteral("上边距"), edtTop);
    form->addRow(QStringLiteral("右边距"), edtRight);
    form->addRow(QStringLiteral("下边距"), edtBottom);
    cbDefaultFont = new QFontComboBox(page);
    cbDefaultFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbDefaultFont->setMinimumContentsLength(12);
    form->addRow(QStringLiteral("默认字体"), cbDefaultFont);
    edtDefaultSize = new QDoubleSpinBox(page);
    edtDefaultSize->setRange(4, 72);
    edtDefaultSize->setSuffix(QStringLiteral(" 磅"));
    edtDefaultSize->setKeyboardTracking(false);
    form->addRow(QStringLiteral("默认字号"), edtDefaultSize);

    connect(edtTitle, &QLineEdit::editingFinished, this, [this] {
        if (!m_updating)
            m_doc.setTitle(edtTitle->text().trimmed());
    });
    // activated fires only for user picks, not for setCurrentIndex in refreshReport. An index at
    // or past the named papers is the custom entry and changes nothing. Orientation is kept from
    // the current page.
    connect(cbPaper, &QComboBox::activated, this, [this](int i) {
        if (m_updating || i >= int(std::size(Papers)))
            return;
        ReportPage page = m_doc.reportTemplate().page;
        page.width = Papers[i].width;
        page.height = Papers[i].height;
        m_doc.setPage(page);
    });
    // Any page field rebuilds the whole ReportPage from all the widgets in applyPage.
    for (QDoubleSpinBox *box : {edtPageWidth, edtPageHeight, edtLeft, edtTop, edtRight, edtBottom})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignProperties::applyPage);
    for (QCheckBox *box : {chkAutoHeight, chkLandscape})
        connect(box, &QCheckBox::toggled, this, &DesignProperties::applyPage);
    connect(cbDefaultFont, &QFontComboBox::currentFontChanged, this, &DesignProperties::applyFont);
    connect(edtDefaultSize, &QDoubleSpinBox::valueChanged, this, &DesignProperties::applyFont);
    return page;
}

QWidget *DesignProperties::buildBandPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    edtBandName = new QLineEdit(page);
    edtBandName->setReadOnly(true);
    form->addRow(QStringLiteral("区域"), edtBandName);
    edtBandHeight = mmBox(1, 1000);
    edtBandHeight->setObjectName(QStringLiteral("edtBandHeight"));
    form->addRow(QStringLiteral("高度"), edtBandHeight);
    edtDataset = new QLineEdit(page);
    edtDataset->setObjectName(QStringLiteral("edtDataset"));
    form->addRow(QStringLiteral("数据集"), edtDataset);
    chkGrow = new QCheckBox(QStringLiteral("文字换行时自动加高"), page);
    form->addRow(QString(), chkGrow);
    chkAllRecords = new QCheckBox(QStringLiteral("打印主表的每一条记录"), page);
    form->addRow(QString(), chkAllRecords);
    chkFirstPage = new QCheckBox(QStringLiteral("第一页也打印"), page);
    form->addRow(QString(), chkFirstPage);
    chkNewPage = new QCheckBox(QStringLiteral("每条记录后换页"), page);
    form->addRow(QString(), chkNewPage);
    edtColumns = new QSpinBox(page);
    edtColumns->setRange(1, 20);
    edtColumns->setKeyboardTracking(false);
    form->addRow(QStringLiteral("每行列数"), edtColumns);
    edtColumnWidth = mmBox(0, 1000);
    form->addRow(QStringLiteral("列宽"), edtColumnWidth);
    edtColumnGap = mmBox(0, 1000);
    form->addRow(QStringLiteral("列间距"), edtColumnGap);
    edtLink = new QLineEdit(page);
    form->addRow(QStringLiteral("关联字段"), edtLink);
    // Every band widget runs applyBand, which writes all band fields at once.
    for (QDoubleSpinBox *box : {edtBandHeight, edtColumnWidth, edtColumnGap})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignProperties::applyBand);
    connect(edtColumns, &QSpinBox::valueChanged, this, &DesignProperties::applyBand);
    for (QCheckBox *box : {chkGrow, chkAllRecords, chkFirstPage, chkNewPage})
        connect(box, &QCheckBox::toggled, this, &DesignProperties::applyBand);
    for (QLineEdit *edit : {edtDataset, edtLink})
        connect(edit, &QLineEdit::editingFinished, this, &DesignProperties::applyBand);
    return page;
}

QWidget *DesignProperties::buildObjectPage()
{
    auto *page = new QWidget(this);
    m_objectForm = new QFormLayout(page);
    QFormLayout *form = m_objectForm;
    edtKind = new QLineEdit(page);
    edtKind->setReadOnly(true);
    form->addRow(QStringLiteral("对象"), edtKind);
    edtX = mmBox(-1000, 2000);
    edtX->setObjectName(QStringLiteral("edtX"));
    edtY = mmBox(-1000, 2000);
    edtY->setObjectName(QStringLiteral("edtY"));
    edtW = mmBox(-2000, 2000);
    edtW->setObjectName(QStringLiteral("edtW"));
    // Width and height take negative values because a line keeps its direction in the sign of its
    // rect size.
    edtH = mmBox(-2000, 2000);
    edtH->setObjectName(QStringLiteral("edtH"));
    form->addRow(QStringLiteral("左"), edtX);
    form->addRow(QStringLiteral("上"), edtY);
    form->addRow(QStringLiteral("宽"), edtW);
    form->addRow(QStringLiteral("高"), edtH);
    edtText = new QLineEdit(page);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setToolTip(QStringLiteral("方括号中是表达式，如 单号：[主表.BillCode]；要打印“[”请写“[[”"));
    form->addRow(QStringLiteral("内容"), edtText);
    cbFormat = new QComboBox(page);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    cbFormat->setEditable(true);
    cbFormat->addItems({QString(), QStringLiteral("money"), QStringLiteral("price"), QStringLiteral("count"),
                        QStringLiteral("date"), QStringLiteral("datetime"), QStringLiteral("0.00"),
                        QStringLiteral("#,##0.00"), QStringLiteral("￥0.00"), QStringLiteral("yyyy年MM月dd日")});
    form->addRow(QStringLiteral("显示格式"), cbFormat);
    cbFont = new QFontComboBox(page);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    // Font names are long: the panel keeps its width and the list shows them whole.
    cbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFont->setMinimumContentsLength(12);
    form->addRow(QStringLiteral("字体"), cbFont);
    edtFontSize = new QDoubleSpinBox(page);
    edtFontSize->setObjectName(QStringLiteral("edtFontSize"));
    edtFontSize->setRange(4, 72);
    edtFontSize->setSuffix(QStringLiteral(" 磅"));
    edtFontSize->setKeyboardTracking(false);
    form->addRow(QStringLiteral("字号"), edtFontSize);
    auto *styles = new QWidget(page);
    auto *styleRow = new QHBoxLayout(styles);
    styleRow->setContentsMargins(0, 0, 0, 0);
    chkBold = new QCheckBox(QStringLiteral("粗体"), styles);
    chkBold->setObjectName(QStringLiteral("chkBold"));
    chkItalic = new QCheckBox(QStringLiteral("斜体"), styles);
    chkUnderline = new QCheckBox(QStringLiteral("下划线"), styles);
    styleRow->addWidget(chkBold);
    styleRow->addWidget(chkItalic);
    styleRow->addWidget(chkUnderline);
    form->addRow(QStringLiteral("字形"), styles);
    cbAlign = new QComboBox(page);
    cbAlign->setObjectName(QStringLiteral("cbAlign"));
    cbAlign->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐"), QStringLiteral("两端对齐")});
    form->addRow(QStringLiteral("水平对齐"), cbAlign);
    cbVAlign = new QComboBox(page);
    cbVAlign->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
    form->addRow(QStringLiteral("垂直对齐"), cbVAlign);
    chkWrap = new QCheckBox(QStringLiteral("自动换行"), page);
    chkWrap->setObjectName(QStringLiteral("chkWrap"));
    form->addRow(QString(), chkWrap);
    chkShrink = new QCheckBox(QStringLiteral("缩小字号放进格子"), page);
    form->addRow(QString(), chkShrink);
    auto *borders = new QWidget(page);
    auto *borderRow = new QHBoxLayout(borders);
    borderRow->setContentsMargins(0, 0, 0, 0);
    chkBorderLeft = new QCheckBox(QStringLiteral("左"), borders);
    chkBorderTop = new QCheckBox(QStringLiteral("上"), borders);
    chkBorderRight = new QCheckBox(QStringLiteral("右"), borders);
    chkBorderBottom = new QCheckBox(QStringLiteral("下"), borders);
    for (QCheckBox *box : {chkBorderLeft, chkBorderTop, chkBorderRight, chkBorderBottom})
        borderRow->addWidget(box);
    chkBorderLeft->setObjectName(QStringLiteral("chkBorderLeft"));
    form->addRow(QStringLiteral("边框"), borders);
    edtLineWidth = mmBox(0.05, 10);
    edtLineWidth->setSingleStep(0.1);
    form->addRow(QStringLiteral("线宽"), edtLineWidth);
    chkDashed = new QCheckBox(QStringLiteral("虚线"), page);
    form->addRow(QString(), chkDashed);
    edtPadding = mmBox(0, 50);
    form->addRow(QStringLiteral("文字边距"), edtPadding);
    btnColor = new QPushButton(page);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    form->addRow(QStringLiteral("颜色"), btnColor);
    auto *fill = new QWidget(page);
    auto *fillRow = new QHBoxLayout(fill);
    fillRow->setContentsMargins(0, 0, 0, 0);
    chkFill = new QCheckBox(QStringLiteral("填充"), fill);
    chkFill->setObjectName(QStringLiteral("chkFill"));
    btnFill = new QPushButton(fill);
    fillRow->addWidget(chkFill);
    fillRow->addWidget(btnFill, 1);
    form->addRow(QStringLiteral("底色"), fill);
    auto *image = new QWidget(page);
    auto *imageRow = new QHBoxLayout(image);
    imageRow->setContentsMargins(0, 0, 0, 0);
    edtImage = new QLineEdit(image);
    edtImage->setReadOnly(true);
    btnImage = new QPushButton(QStringLiteral("选择…"), image);
    imageRow->addWidget(edtImage, 1);
    imageRow->addWidget(btnImage);
    form->addRow(QStringLiteral("图片"), image);
    cbBarcode = new QComboBox(page);
    cbBarcode->setObjectName(QStringLiteral("cbBarcode"));
    cbBarcode->addItem(QStringLiteral("Code 128"), QStringLiteral("code128"));
    cbBarcode->addItem(QStringLiteral("EAN-13"), QStringLiteral("ean13"));
    cbBarcode->addItem(QStringLiteral("自动"), QStringLiteral("auto"));
    form->addRow(QStringLiteral("条码类型"), cbBarcode);
    chkShowText = new QCheckBox(QStringLiteral("打印条码下方的数字"), page);
    form->addRow(QString(), chkShowText);

    for (QDoubleSpinBox *box : {edtX, edtY, edtW, edtH})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignProperties::applyGeometry);
    // The source is written only when it differs from the first chosen object's, so leaving the
    // field unchanged adds no edit.
    connect(edtText, &QLineEdit::editingFinished, this, [this] {
        if (!m_updating && !m_doc.selection().isEmpty()
            && m_doc.object(m_doc.selection().first()).source != edtText->text())
            m_doc.setSource(edtText->text());
    });
    // Typing a format and picking one from the list both go to applyObject, which treats them as
    // the same widget.
    connect(cbFormat->lineEdit(), &QLineEdit::editingFinished, this, &DesignProperties::applyObject);
    connect(cbFormat, &QComboBox::activated, this, &DesignProperties::applyObject);
    connect(cbFont, &QFontComboBox::currentFontChanged, this, &DesignProperties::applyObject);
    for (QDoubleSpinBox *box : {edtFontSize, edtLineWidth, edtPadding})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignProperties::applyObject);
    for (QCheckBox *box : {chkBold, chkItalic, chkUnderline, chkWrap, chkShrink, chkBorderLeft, chkBorderTop,
                           chkBorderRight, chkBorderBottom, chkDashed, chkFill, chkShowText})
        connect(box, &QCheckBox::toggled, this, &DesignProperties::applyObject);
    for (QComboBox *box : {cbAlign, cbVAlign, cbBarcode})
        connect(box, &QComboBox::activated, this, &DesignProperties::applyObject);
    connect(btnColor, &QPushButton::clicked, this, [this] { chooseColor(false); });
    connect(btnFill, &QPushButton::clicked, this, [this] { chooseColor(true); });
    connect(btnImage, &QPushButton::clicked, this, &DesignProperties::chooseImage);
    return page;
}

// The band page is shown only while nothing is chosen; refresh checks the selection first.
void DesignProperties::showBand(int band)
{
    m_band = band;
    refresh();
}

void DesignProperties::refresh()
{
    // Keeps the apply slots idle while the setters below raise their signals.
    m_updating = true;
    if (!m_doc.selection().isEmpty()) {
        m_stack->setCurrentIndex(2);
        refreshObject();
    } else if (m_band >= 0 && m_band < m_doc.reportTemplate().bands.size()) {
        m_stack->setCurrentIndex(1);
        refreshBand();
    } else {
        m_stack->setCurrentIndex(0);
        refreshReport();
    }
    m_updating = false;
}

void DesignProperties::refreshReport()
{
    const ReportTemplate &t = m_doc.reportTemplate();
    const ReportPage &p = t.page;
    edtTitle->setText(t.title);
    int paper = cbPaper->findText(CustomPaper);
    // The last named paper with the same width and height wins; otherwise the custom entry stays.
    // Example: 215.9 × 279.4 selects Letter.
    for (int i = 0; i < int(std::size(Papers)); ++i)
        if (Papers[i].width == p.width && Papers[i].height == p.height)
            paper = i;
    cbPaper->setCurrentIndex(paper);
    edtPageWidth->setValue(p.width);
    // A continuous page shows 0 and disables its height box.
    edtPageHeight->setValue(p.continuous() ? 0 : p.height);
    edtPageHeight->setEnabled(!p.continuous());
    chkAutoHeight->setChecked(p.continuous());
    chkLandscape->setChecked(p.landscape);
    edtLeft->setValue(p.left);
    edtTop->setValue(p.top);
    edtRight->setValue(p.right);
    edtBottom->setValue(p.bottom);
    cbDefaultFont->setCurrentFont(QFont(t.font.family));
    edtDefaultSize->setValue(t.font.size);
}

void DesignProperties::refreshBand()
{
    const ReportBand &b = m_doc.reportTemplate().bands[m_band];
    edtBandName->setText(DesignFields::bandCaption(b.type));
    edtBandHeight->setValue(b.height);
    edtDataset->setText(b.dataset);
    chkGrow->setChecked(b.grow);
    chkAllRecords->setChecked(b.allRecords);
    // The first-record option is shown only for master bands and the first-page option only for
    // page headers; their values are still loaded for other types.
    chkAllRecords->setVisible(b.type == ReportBand::Type::Master);
    chkFirstPage->setChecked(b.onFirstPage);
    chkFirstPage->setVisible(b.type == ReportBand::Type::PageHeader);
    chkNewPage->setChecked(b.newPageAfter);
    edtColumns->setValue(b.columns);
    edtColumnWidth->setValue(b.columnWidth);
    edtColumnGap->setValue(b.columnGap);
    edtLink->setText(b.link);
}

void DesignProperties::refreshObject()
{
    // The page shows the first chosen object's values; the caption adds how many are chosen when
    // there is more than one.
    const ReportObject &o = m_doc.object(m_doc.selection().first());
    const bool text = o.kind == ReportObject::Kind::Text;
    const bool barcode = o.kind == ReportObject::Kind::Barcode;
    const bool textLike = text || barcode;
    const bool known = o.kind == ReportObject::Kind::Line || o.kind == ReportObject::Kind::Rect
        || o.kind == ReportObject::Kind::Image || textLike;
    static const QStringList kinds = {QStringLiteral("文字"), QStringLiteral("直线"), QStringLiteral("矩形"),
                                      QStringLiteral("图片"), QStringLiteral("条码")};
    // The five names are taken by the kind's enum value, so Text, Line, Rect, Image and Barcode
    // must be 0–4 in this order. Other kinds show their element name.
    QString kind = known ? kinds.value(int(o.kind)) : o.element;
    if (m_doc.selection().size() > 1)
        kind += QStringLiteral("（共选中 %1 个对象）").arg(m_doc.selection().size());
    edtKind->setText(kind);
    edtX->setValue(o.rect.x());
    edtY->setValue(o.rect.y());
    edtW->setValue(o.rect.width());
    edtH->setValue(o.rect.height());
    edtText->setText(o.source);
    cbFormat->setCurrentText(o.format);
    cbFont->setCurrentFont(QFont(o.font.family));
    edtFontSize->setValue(o.font.size);
    chkBold->setChecked(o.font.bold);
    chkItalic->setChecked(o.font.italic);
    chkUnderline->setChecked(o.font.underline);
    // Horizontal centre is tested first, then right, then justify, so left becomes index 0.
    // Vertical falls back to centre (1) when neither top nor bottom is set.
    cbAlign->setCurrentIndex(o.align & Qt::AlignHCenter ? 1 : o.align & Qt::AlignRight ? 2 : o.align & Qt::AlignJustify ? 3 : 0);
    cbVAlign->setCurrentIndex(o.align & Qt::AlignTop ? 0 : o.align & Qt::AlignBottom ? 2 : 1);
    chkWrap->setChecked(o.wrap);
    chkShrink->setChecked(o.shrinkToFit);
    chkBorderLeft->setChecked(o.borders & ReportObject::Left);
    chkBorderTop->setChecked(o.borders & ReportObject::Top);
    chkBorderRight->setChecked(o.borders & ReportObject::Right);
    chkBorderBottom->setChecked(o.borders & ReportObject::Bottom);
    edtLineWidth->setValue(o.lineWidth);
    chkDashed->setChecked(o.dashed);
    edtPadding->setValue(o.padding);
    swatch(btnColor, o.color);
    chkFill->setChecked(o.fill.isValid());
    swatch(btnFill, o.fill);
    edtImage->setText(o.imageSource);
    cbBarcode->setCurrentIndex(qMax(0, cbBarcode->findData(o.symbology)));
    chkShowText->setChecked(o.showText);

    const bool box = known && o.kind != ReportObject::Kind::Line;
    auto show = [this](QWidget *w, bool on) { m_objectForm->setRowVisible(w, on); };
    // Rows for texts and barcodes; the format row is hidden again just below for barcodes, because
    // the later setRowVisible call for a row wins.
    for (QWidget *w : {static_cast<QWidget *>(edtText), static_cast<QWidget *>(cbFormat),
                       static_cast<QWidget *>(cbFont), static_cast<QWidget *>(edtFontSize),
                       static_cast<QWidget *>(chkBold->parentWidget()), static_cast<QWidget *>(cbAlign),
                       static_cast<QWidget *>(cbVAlign), static_cast<QWidget *>(edtPadding),
                       static_cast<QWidget *>(chkBorderLeft->parentWidget())})
        show(w, textLike);
    show(cbFormat, text);
    show(chkWrap, text);
    show(chkShrink, text);
    // Line width, dash and colour rows appear for lines, rects, texts and barcodes, but not images
    // or unknown kinds.
    show(edtLineWidth, known && o.kind != ReportObject::Kind::Image);
    show(chkDashed, known && o.kind != ReportObject::Kind::Image);
    show(btnColor, known && o.kind != ReportObject::Kind::Image);
    show(chkFill->parentWidget(), text || o.kind == ReportObject::Kind::Rect);
    show(edtImage->parentWidget(), o.kind == ReportObject::Kind::Image);
    show(cbBarcode, barcode);
    show(chkShowText, barcode);
    Q_UNUSED(box);
}

void DesignProperties::applyPage()
{
    if (m_updating)
        return;
    ReportPage p = m_doc.reportTemplate().page;
    p.width = edtPageWidth->value();
    // Continuous paper stores height 0. If the box still reads 0 when the option is turned off,
    // the page falls back to 297 mm.
    p.height = chkAutoHeight->isChecked() ? 0 : (edtPageHeight->value() > 0 ? edtPageHeight->value() : 297);
    p.landscape = chkLandscape->isChecked();
    p.left = edtLeft->value();
    p.top = edtTop->value();
    p.right = edtRight->value();
    p.bottom = edtBottom->value();
    m_doc.setPage(p);
}

void DesignProperties::applyFont()
{
    if (m_updating)
        return;
    ReportFont f = m_doc.reportTemplate().font;
    f.family = cbDefaultFont->currentFont().family();
    f.size = edtDefaultSize->value();
    m_doc.setDefaultFont(f);
}

void DesignProperties::applyBand()
{
    if (m_updating || m_band < 0)
        return;
    // Writes every band field from the widgets. Since refreshBand filled them from this band,
    // fields the user did not touch are written back unchanged.
    m_doc.changeBand(m_band, QStringLiteral("修改区域"), [this](ReportBand &b) {
        b.height = edtBandHeight->value();
        b.dataset = edtDataset->text().trimmed();
        b.grow = chkGrow->isChecked();
        b.allRecords = chkAllRecords->isChecked();
        b.onFirstPage = chkFirstPage->isChecked();
        b.newPageAfter = chkNewPage->isChecked();
        b.columns = edtColumns->value();
        b.columnWidth = edtColumnWidth->value();
        b.columnGap = edtColumnGap->value();
        b.link = edtLink->text().trimmed();
    });
}

void DesignProperties::applyGeometry()
{
    if (m_updating || m_doc.selection().isEmpty())
        return;
    // The sending spin box decides which coordinate changes; each chosen object keeps its other
    // three.
    auto *box = qobject_cast<QDoubleSpinBox *>(sender());
    const double v = box ? box->value() : 0;
    QList<std::pair<ObjectRef, QRectF>> rects;
    for (const ObjectRef &ref : m_doc.selection()) {
        QRectF r = m_doc.object(ref).rect;
        const bool line = m_doc.object(ref).kind == ReportObject::Kind::Line;
        // X and Y move without changing size, so every chosen object gets the same left or top
        // edge. Boxes are kept at least MinSize (0.5 mm) wide and high; lines take any value.
        if (box == edtX)
            r.moveLeft(v);
        else if (box == edtY)
            r.moveTop(v);
        else if (box == edtW)
            r.setWidth(line ? v : qMax(DesignGeometry::MinSize, v));
        else if (box == edtH)
            r.setHeight(line ? v : qMax(DesignGeometry::MinSize, v));
        rects.append({ref, r});
    }
    m_doc.setRects(rects, QStringLiteral("改变位置"));
}

void DesignProperties::applyObject()
{
    if (m_updating || m_doc.selection().isEmpty())
        return;
    QObject *from = sender();
    // The editable format combo signals from its inner line edit, so that sender is mapped to the
    // combo.
    if (from == cbFormat->lineEdit())
        from = cbFormat;
    const ReportObject &first = m_doc.object(m_doc.selection().first());
    // Compared with the first chosen object only; when its format already matches, no change is
    // made.
    if (from == cbFormat && first.format == cbFormat->currentText().trimmed())
        return;
    // Runs for each chosen object and writes only the property whose widget sent the signal.
    m_doc.changeSelection(QStringLiteral("修改属性"), [this, from](ReportObject &o) {
        if (from == cbFormat)
            o.format = cbFormat->currentText().trimmed();
        else if (from == cbFont)
            o.font.family = cbFont->currentFont().family();
        else if (from == edtFontSize)
            o.font.size = edtFontSize->value();
        else if (from == chkBold)
            o.font.bold = chkBold->isChecked();
        else if (from == chkItalic)
            o.font.italic = chkItalic->isChecked();
        else if (from == chkUnderline)
            o.font.underline = chkUnderline->isChecked();
        else if (from == cbAlign || from == cbVAlign) {
            const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
            const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
            // Either combo rebuilds the full alignment from both, e.g. right and bottom give
            // AlignRight | AlignBottom.
            o.align = h[cbAlign->currentIndex()] | v[cbVAlign->currentIndex()];
        } else if (from == chkWrap)
            o.wrap = chkWrap->isChecked();
        else if (from == chkShrink)
            o.shrinkToFit = chkShrink->isChecked();
        else if (from == chkBorderLeft || from == chkBorderTop || from == chkBorderRight || from == chkBorderBottom) {
            // Padding is set only when the object goes from no border to some border and had none.
            // It is 1 mm, or a quarter of the width if that is smaller: a 2 mm cell gets 0.5 mm.
            const bool hadBorders = o.borders != ReportObject::NoBorder;
            o.borders = (chkBorderLeft->isChecked() ? ReportObject::Left : 0)
                | (chkBorderTop->isChecked() ? ReportObject::Top : 0)
                | (chkBorderRight->isChecked() ? ReportObject::Right : 0)
                | (chkBorderBottom->isChecked() ? ReportObject::Bottom : 0);
            // A frame brings the engine's millimetre between rule and text, as in a file.
            if (!hadBorders && o.borders && o.padding == 0)
                o.padding = qMin(1.0, o.rect.width() / 4);
        } else if (from == edtLineWidth)
            o.lineWidth = edtLineWidth->value();
        else if (from == chkDashed)
            o.dashed = chkDashed->isChecked();
        else if (from == edtPadding)
            o.padding = edtPadding->value();
        else if (from == chkFill)
            o.fill = chkFill->isChecked() ? QColor(0xee, 0xee, 0xee) : QColor();
        else if (from == cbBarcode)
            o.symbology = cbBarcode->currentData().toString();
        else if (from == chkShowText)
            o.showText = chkShowText->isChecked();
    });
}

void DesignProperties::chooseColor(bool fill)
{
    if (m_doc.selection().isEmpty())
        return;
    const ReportObject &o = m_doc.object(m_doc.selection().first());
    // The dialog starts from the current fill when choosing a fill that exists, otherwise from the
    // text colour. A cancelled dialog returns an invalid colour and nothing changes.
    const QColor c = QColorDialog::getColor(fill && o.fill.isValid() ? o.fill : o.color, this,
                                            fill ? QStringLiteral("底色") : QStringLiteral("颜色"));
    if (!c.isValid())
        return;
    // The dialog's colour is set on every chosen object.
    m_doc.changeSelection(QStringLiteral("修改颜色"), [c, fill](ReportObject &o) { (fill ? o.fill : o.color) = c; });
}

void DesignProperties::chooseImage()
{
    if (m_doc.selection().isEmpty())
        return;
    const QString root = m_doc.imageRoot();
    const auto chosen = userDialogs().openFileName(QStringLiteral("选择图片"), root,
                                                   QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)"));
    if (!chosen)
        return;
    // Pictures come from the Reports folder only, as the engine reads them.
    const QString relative = QDir(root).relativeFilePath(*chosen);
    const QString file = resolveInside(root, relative);
    QImage image;
    if (file.isEmpty() || !image.load(file)) {
        ShowWarning(QStringLiteral("图片只能取自报表模版所在的文件夹（%1），请先把图片复制到该文件夹。").arg(root));
        return;
    }
    m_doc.changeSelection(QStringLiteral("选择图片"), [&](ReportObject &o) {
        // Other kinds in the selection are left as they are; only image objects get the path and
        // the loaded picture.
        if (o.kind != ReportObject::Kind::Image)
            return;
        o.imageSource = relative;
        o.image = image;
    });
}
