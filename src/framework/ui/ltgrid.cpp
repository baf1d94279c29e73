/*
 * Builds the list grid: a read-only QTableView over a ListModel, a footer row showing column sums,
 * and a separate horizontal scrollbar placed under the footer. Column widths live in m_widths by
 * logical column, so hidden columns and saved layouts keep a width. setColumns resets them, and
 * header resizes, layout loads and auto-fit update them. open fills the model, marks the view
 * loaded so the empty note can paint, restores the sort marker and selects the first row. Title
 * clicks, navigation and locate go through the model's sorting and batch fetching. Layout saving
 * and export read the visual column order from the header.
 */
#include "ltgrid.h"

#include "appsettings.h"
#include "desktopfiles.h"
#include "gridlayout.h"
#include "listexport.h"
#include "listmodel.h"
#include "lterror.h"
#include "userdialogs.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString EmptyText = QStringLiteral("暂无数据显示");
const QString FooterText = QStringLiteral("合计");

// Wide enough for "yyyy-MM-dd HH:mm:ss" in the view's font, the widest digit in every
// place, with the cell's margins on both sides.
int dateTimeWidth(const QWidget *view)
{
    const QFontMetrics fm = view->fontMetrics();
    QChar widest = QLatin1Char('0');
    // Picks the digit with the largest advance so the sample fits any date and time in a
    // proportional font.
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widest))
            widest = QChar(d);
    }
    const QString sample = QStringLiteral("0000-00-00 00:00:00").replace(QLatin1Char('0'), widest);
    return fm.horizontalAdvance(sample) + 2 * fm.averageCharWidth() + 4;
}
} // namespace

// The rows; shows a note in place of rows when the filter has none.
class GridView : public QTableView
{
public:
    using QTableView::QTableView;
    // False while the model opens, after close and after a failed sort; the empty-list note is
    // only drawn while true.
    bool loaded = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        // The note is drawn on top of the normal paint, only once loaded and only when the model
        // has no rows.
        if (!loaded || !model() || model()->rowCount() > 0)
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop, EmptyText);
    }
};

// Odd rows (counted from 1) shaded, as the lists have always been striped.
class ShadedRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QColor odd = QColor(246, 246, 246);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // index.row() counts from 0, so rows 0, 2 and 4 are the first, third and fifth rows, the
        // odd ones counted from 1.
        if (index.row() % 2 == 0)
            option->backgroundBrush = odd;
    }
};

// The footer line under the rows, following the columns' positions as they are
// resized, moved, hidden and scrolled.
class GridFooter : public QWidget
{
public:
    GridFooter(LtGrid *grid, QTableView *view)
        : QWidget(grid)
        , m_grid(grid)
        , m_view(view)
    {
        // Matches the header and default row heights of 25 set in LtGrid's constructor.
        setFixedHeight(25);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        const QHeaderView *h = m_view->horizontalHeader();
        const ListModel *model = m_grid->listModel();
        const GridColumns &columns = model->columns();
        bool first = true;
        // Walking visual positions keeps the footer cells under moved columns;
        // sectionViewportPosition already allows for horizontal scrolling, which is why the footer
        // repaints when the view's bar moves.
        for (int visual = 0; visual < h->count(); ++visual) {
            const int c = h->logicalIndex(visual);
            if (h->isSectionHidden(c) || c >= columns.size())
                continue;
            const QRect cell(h->sectionViewportPosition(c), 1, h->sectionSize(c), height() - 1);
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            p.setPen(palette().color(QPalette::ButtonText));
            const QRect text = cell.adjusted(4, 0, -5, 0);
            // The first visible column always shows 合计, even when that column is summed.
            if (first) {
                p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, FooterText);
                first = false;
            } else if (columns[c].summed && model->isOpen()) {
                p.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                    model->sum(columns[c].field).format(model->masks().maskFor(columns[c].kind)));
            }
        }
    }

private:
    LtGrid *m_grid;
    QTableView *m_view;
};

LtGrid::LtGrid(QWidget *parent)
    : QFrame(parent)
    , m_model(new ListModel(this))
    , m_view(new GridView(this))
    , m_footer(nullptr)
    , m_hbar(new QScrollBar(Qt::Horizontal, this))
{
    setFrameShape(QFrame::StyledPanel);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setModel(m_model);
    // Shown after the view's own fetch is over, never from inside it.
    connect(m_model, &ListModel::readFailed, this, [](const QString &message) { ShowError(message); },
        Qt::QueuedConnection);
    m_view->setItemDelegate(new ShadedRows(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Base, Qt::white);
    m_view->setPalette(pal);
    QHeaderView *h = m_view->horizontalHeader();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(false);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(10);
    h->setDefaultSectionSize(100);
    h->setFixedHeight(25);
    // Row height 25 is the default; pages may change it through setRowHeight.
    setRowHeight(25);

    m_footer = new GridFooter(this, m_view);

    // The horizontal bar sits under the footer, so the footer reads as the last row.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view's own bar stays hidden but keeps tracking the range; m_hbar copies its range and
    // steps and is shown only when there is something to scroll.
    QScrollBar *inner = m_view->horizontalScrollBar();
    m_hbar->hide();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(inner->pageStep());
        m_hbar->setSingleStep(inner->singleStep());
        m_hbar->setVisible(max > min);
    });
    // The two value links do not loop, because setValue with an unchanged value emits nothing.
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_view, 1);
    box->addWidget(m_footer);
    box->addWidget(m_hbar);

    // Hiding a section resizes it to 0, so zero sizes are not remembered; the last real width
    // stays for setColumnVisible and layout saving.
    connect(h, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (size > 0)
            rememberWidth(c, size);
        m_footer->update();
    });
    connect(h, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(h, &QHeaderView::sectionClicked, this, [this](int c) { titleClick(c); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            emit rowDoubleClicked(i.row());
    });
    connect(m_model, &QAbstractItemModel::modelReset, m_footer, qOverload<>(&QWidget::update));
    // -1 is emitted when the view has no current index.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

QTableView *LtGrid::view() const
{
    return m_view;
}

void LtGrid::setColumns(const GridColumns &columns)
{
    m_model->setColumns(columns);
    m_widths.clear();
    QHeaderView *h = m_view->horizontalHeader();
    for (int c = 0; c < columns.size(); ++c) {
        const int width
            = columns[c].kind == ColumnKind::DateTime ? std::max(columns[c].width, dateTimeWidth(m_view)) : columns[c].width;
        m_widths << width;
        h->resizeSection(c, width);
        h->setSectionHidden(c, !columns[c].visible);
    }
    // The marker stays hidden until open or a sort calls showOrder.
    h->setSortIndicatorShown(false);
    m_footer->update();
}

const GridColumns &LtGrid::declaredColumns() const
{
    return m_model->columns();
}

void LtGrid::setKeyFields(const QStringList &fields)
{
    m_model->setKeyFields(fields);
}

void LtGrid::setMasks(const DisplayMasks &masks)
{
    m_model->setMasks(masks);
    m_view->viewport()->update();
    m_footer->update();
}

void LtGrid::setDefaultOrder(const ListOrder &order)
{
    m_model->setOrder(order);
}

void LtGrid::setSumCaptions(const QString &captionList)
{
    // Like the old footer routine, a failure here must never stop the page.
    try {
        m_model->setSumCaptions(captionList);
    } catch (const LtError &) { }
    // The footer is shown even when the captions could not be applied.
    setFooterVisible(true);
    m_footer->update();
}

void LtGrid::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

bool LtGrid::footerVisible() const
{
    return !m_footer->isHidden();
}

void LtGrid::setRowHeight(int height)
{
    // The minimum is capped at 10: setRowHeight(25) gives minimum 10 and default 25, while
    // setRowHeight(8) gives minimum 8 and default 8.
    m_view->verticalHeader()->setMinimumSectionSize(std::min(height, 10));
    m_view->verticalHeader()->setDefaultSectionSize(height);
}

void LtGrid::setOddRowColor(const QColor &color)
{
    // Relies on the view's delegate still being the ShadedRows installed in the constructor.
    static_cast<ShadedRows *>(m_view->itemDelegate())->odd = color;
    m_view->viewport()->update();
}

void LtGrid::open(const QSqlDatabase &db, const ListQuery &query)
{
    // loaded is cleared during the open so a paint while the model opens shows no empty note; if
    // open throws, loaded stays false.
    m_view->loaded = false;
    m_model->open(db, query);
    m_view->loaded = true;
    showOrder();
    // The first row is selected only when there is one; an empty list has no current row.
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    m_footer->update();
    emit opened();
}

void LtGrid::close()
{
    m_view->loaded = false;
    m_model->close();
}

bool LtGrid::isOpen() const
{
    return m_model->isOpen();
}

bool LtGrid::isEmpty() const
{
    return m_model->isEmpty();
}

int LtGrid::rowCount() const
{
    return m_model->rowCount();
}

int LtGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

bool LtGrid::locate(const QString &field, const QString &value)
{
    const QString wanted = value.trimmed();
    if (wanted.isEmpty())
        return false;
    // Scans the rows already read, fetching another batch whenever the scan reaches the end; it
    // returns false when nothing more can be fetched or a fetch adds no rows, so a miss reads
    // every row.
    for (int r = 0;; ++r) {
        if (r >= m_model->rowCount()) {
            if (!m_model->canFetchMore())
                return false;
            m_model->fetchMore();
            if (r >= m_model->rowCount())
                return false;
        }
        if (m_model->value(r, field).toString().trimmed() == wanted) {
            setCurrentRow(r);
            return true;
        }
    }
}

void LtGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = 0;
    const QHeaderView *h = m_view->horizontalHeader();
    // The current index goes in the first visible column by visual position, or column 0 when
    // every column is hidden.
    for (int visual = 0; visual < h->count(); ++visual) {
        if (!h->isSectionHidden(h->logicalIndex(visual))) {
            column = h->logicalIndex(visual);
            break;
        }
    }
    const QModelIndex i = m_model->index(row, column);
    m_view->setCurrentIndex(i);
    m_view->scrollTo(i);
}

QVariant LtGrid::value(int row, const QString &field) const
{
    return m_model->value(row, field);
}

void LtGrid::showOrder()
{
    // The marker always tells the order the rows are in, the page's own order included.
    QHeaderView *h = m_view->horizontalHeader();
    const ListOrder &order = m_model->order();
    const int c = m_model->columnOf(order.field);
    // columnOf gives -1 when the order field is not a grid column, and then the marker is hidden.
    h->setSortIndicatorShown(c >= 0);
    h->setSortIndicator(c, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool LtGrid::titleClick(int column)
{
    const GridColumns &columns = m_model->columns();
    const ListOrder before = m_model->order();
    if (column < 0 || column >= columns.size() || columns[column].calculated) {
        // The header flips its marker by itself on a click; put back the order really shown.
        showOrder();
        return false;
    }
    // A click on the column already sorted ascending gives descending; a click on any other
    // column, or on that column while descending, gives ascending.
    const bool descending = m_model->columnOf(before.field) == column && !before.descending;
    try {
        if (!m_model->sortBy(columns[column].field, descending)) {
            showOrder();
            return false;
        }
    } catch (const LtError &e) {
        // After a failed sort the empty-list note is not drawn over whatever rows the model holds.
        m_view->loaded = false;
        showOrder();
        ShowError(e.message());
        return false;
    }
    showOrder();
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    return true;
}

int LtGrid::columnCount() const
{
    return int(m_model->columns().size());
}

QString LtGrid::caption(int column) const
{
    // QList::value returns an empty column for an index out of range, so the caption is then
    // empty.
    return m_model->columns().value(column).caption;
}

bool LtGrid::isColumnVisible(int column) const
{
    return !m_view->horizontalHeader()->isSectionHidden(column);
}

void LtGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columnCount())
        return;
    QHeaderView *h = m_view->horizontalHeader();
    h->setSectionHidden(column, !visible);
    // A section hidden before it ever had a width reports size 0; it gets the remembered width, or
    // 100 when there is none.
    if (visible && h->sectionSize(column) <= 0)
        h->resizeSection(column, columnWidth(column));
    m_footer->update();
}

int LtGrid::columnWidth(int column) const
{
    // 100 matches the header's default section size for columns with no remembered width.
    return m_widths.value(column, 100);
}

void LtGrid::rememberWidth(int column, int width)
{
    if (column >= 0 && column < m_widths.size())
        m_widths[column] = width;
}

QList<int> LtGrid::visualOrder() const
{
    QList<int> out;
    const QHeaderView *h = m_view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        // Header sections beyond the model's columns are left out.
        if (c >= 0 && c < columnCount())
            out << c;
    }
    return out;
}

GridColumns LtGrid::shownColumns() const
{
    GridColumns out;
    for (int c : visualOrder()) {
        if (!isColumnVisible(c))
            continue;
        // The width comes from m_widths rather than the header section, so it is the last width
        // that was set or remembered for that column.
        GridColumn col = m_model->columns()[c];
        col.width = columnWidth(c);
        out << col;
    }
    return out;
}

QList<GridColumnLayout> LtGrid::layout() const
{
    QList<GridColumnLayout> out;
    // Hidden columns are saved too, with their remembered width, so a restore can show them again
    // at that size.
    for (int c : visualOrder())
        out << GridColumnLayout { m_model->columns()[c].field, columnWidth(c), isColumnVisible(c) };
    return out;
}

void LtGrid::applyLayout(const QList<GridColumnLayout> &layout)
{
    QHeaderView *h = m_view->horizontalHeader();
    int position = 0;
    for (const GridColumnLayout &l : layout) {
        const int c = m_model->columnOf(l.field);
        if (c < 0)
            continue;
        // Each found column moves to the next position in the saved order. Fields the model no
        // longer has are skipped without using up a position. Columns missing from the layout end
        // up after the listed ones.
        h->moveSection(h->visualIndex(c), position++);
        rememberWidth(c, l.width);
        // The section is shown before the resize and then hidden as the layout says, so the header
        // holds the saved width either way.
        h->setSectionHidden(c, false);
        h->resizeSection(c, l.width);
        h->setSectionHidden(c, !l.visible);
    }
    m_footer->update();
}

void LtGrid::restoreLayout(const QString &appPath, const QString &key)
{
    // The home folder is kept even when the list is not open, so a later export writes into its
    // Excel folder.
    m_home = appPath;
    if (!isOpen())
        return;
    applyLayout(arrangeColumns(m_model->columns(), GridLayoutFile::load(appPath, key), dateTimeWidth(m_view)));
}

bool LtGrid::saveLayout(const QString &appPath, const QString &key) const
{
    if (!isOpen())
        return false;
    return GridLayoutFile::save(appPath, key, layout());
}

void LtGrid::AutoFitGridColumns()
{
    if (!isOpen())
        return;
    // Every row is read so the fit covers the whole result, not just the batches already fetched.
    m_model->fetchAll();
    const int current = currentRow();
    QStringList captions;
    QList<bool> nulls;
    for (int c = 0; c < columnCount(); ++c) {
        captions << caption(c);
        // Each column is flagged when the current row's value is null; every column is flagged
        // when no row is current.
        nulls << (current < 0 || m_model->data(m_model->index(current, c), Qt::EditRole).isNull());
    }
    int row = 0;
    // autoFitWidths pulls one row of display texts per call, and the callback returns false once
    // the last row has been handed over.
    const QList<int> widths = autoFitWidths(captions, nulls, [&](QStringList &texts) {
        if (row >= m_model->rowCount())
            return false;
        for (int c = 0; c < columnCount(); ++c)
            texts << m_model->data(m_model->index(row, c)).toString();
        ++row;
        return true;
    });
    // A width in characters counts a Chinese character as two, so one unit is half of one.
    const int unit = std::max(1, m_view->fontMetrics().horizontalAdvance(QStringLiteral("中")) / 2);
    for (int c = 0; c < widths.size(); ++c) {
        // Widths are remembered for hidden columns as well, but only visible sections are resized.
        rememberWidth(c, widths[c] * unit);
        if (isColumnVisible(c))
            m_view->horizontalHeader()->resizeSection(c, widths[c] * unit);
    }
    m_footer->update();
}

void LtGrid::first()
{
    if (isEmpty() || currentRow() == 0)
        return;
    setCurrentRow(0);
}

void LtGrid::prior()
{
    if (isEmpty() || currentRow() <= 0)
        return;
    setCurrentRow(currentRow() - 1);
}

void LtGrid::next()
{
    if (isEmpty())
        return;
    // At the end of the rows already read, one more batch is fetched so next can step past it.
    if (currentRow() + 1 >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    if (currentRow() + 1 < m_model->rowCount())
        setCurrentRow(currentRow() + 1);
}

void LtGrid::last()
{
    if (isEmpty())
        return;
    // All rows are fetched first so the last row is the real end of the result.
    m_model->fetchAll();
    if (currentRow() != m_model->rowCount() - 1)
        setCurrentRow(m_model->rowCount() - 1);
}

QString LtGrid::exportToExcel(const QString &sheetName)
{
    const auto opener = m_opener ? m_opener : [](const QString &file) { DesktopFiles::open(file); };
    // The Excel folder sits under the layout's home folder, or under the program path from
    // settings; with neither, the folder is empty and no directory is made.
    const QString home = m_home.isEmpty() ? appSettings().appPath : m_home;
    const QString folder = home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral("Excel"));
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return ExcelExport::run(
        isOpen() && !isEmpty(), [&](const QString &file) { return writeXlsx(file, sheetName); }, opener,
        ExcelExport::suggestedName(folder, sheetName, QDate::currentDate()));
}

bool LtGrid::writeXlsx(const QString &fileName, const QString &sheetName, QString *error) const
{
    return XlsxExport::writeList(fileName, sheetName, *m_model, shownColumns(), error);
}
