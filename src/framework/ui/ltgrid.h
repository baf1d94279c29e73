#pragma once

#include "gridcolumn.h"
#include "listquery.h"

#include <QColor>
#include <QFrame>
#include <functional>

class ListModel;
class QScrollBar;
class QTableView;
class GridFooter;
class GridView;

// The list grid every page shows: read-only rows of the page's query, captions and
// masks from the page's column table, title click sorting, the "合计" footer line,
// column visibility, the saved layout and the export to a spreadsheet.
class LtGrid : public QFrame
{
    Q_OBJECT
public:
    explicit LtGrid(QWidget *parent = nullptr);

    QTableView *view() const;
    ListModel *listModel() const { return m_model; }

    void setColumns(const GridColumns &columns);
    const GridColumns &declaredColumns() const;
    void setKeyFields(const QStringList &fields);
    void setMasks(const DisplayMasks &masks);
    void setDefaultOrder(const ListOrder &order);
    // The footer line: "合计" in the first column and the sums of the listed captions.
    void setSumCaptions(const QString &captionList);
    void setFooterVisible(bool on);
    bool footerVisible() const;
    void setRowHeight(int height);
    void setOddRowColor(const QColor &color);

    // Opens the rows of `query` and selects the first; throws DbError.
    void open(const QSqlDatabase &db, const ListQuery &query);
    void close();
    bool isOpen() const;
    bool isEmpty() const;
    int rowCount() const;

    int currentRow() const;
    void setCurrentRow(int row);
    // Makes the first row whose field equals `value` (both trimmed) current, reading
    // further rows as needed; false, and nothing moves, when no row has it.
    bool locate(const QString &field, const QString &value);
    QVariant value(int row, const QString &field) const;
    QVariant currentValue(const QString &field) const { return value(currentRow(), field); }

    // Title click on a column: ascending first, then the other way on each further
    // click; computed columns are left as they are. False when nothing was sorted.
    bool titleClick(int column);

    int columnCount() const;
    QString caption(int column) const;
    bool isColumnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    int columnWidth(int column) const;
    // Logical columns in the order they are shown.
    QList<int> visualOrder() const;
    // Visible columns in the order shown, with their current widths.
    GridColumns shownColumns() const;

    // Order, widths and visibility of the columns, as saved under GridDB.
    QList<GridColumnLayout> layout() const;
    void applyLayout(const QList<GridColumnLayout> &layout);
    // GetDBGridCol / SaveDBGridCol: nothing happens while the list is not open.
    void restoreLayout(const QString &appPath, const QString &key);
    bool saveLayout(const QString &appPath, const QString &key) const;

    // Widens or narrows every column to its longest text over all rows (AutoFitGridColumns).
    void AutoFitGridColumns();

    // Record navigation; each does nothing at the end it would move past.
    void first();
    void prior();
    void next();
    void last();

    // The export command: asks for a file (offering the caption and the day in the
    // home folder's Excel/), writes every row, offers to open it.
    QString exportToExcel(const QString &sheetName);
    bool writeXlsx(const QString &fileName, const QString &sheetName, QString *error = nullptr) const;
    // How a written file is opened (the desktop's default program unless replaced).
    void setFileOpener(std::function<void(const QString &file)> opener) { m_opener = std::move(opener); }

signals:
    void opened();
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);

private:
    void rememberWidth(int column, int width);
    void showOrder();

    ListModel *m_model;
    GridView *m_view;
    GridFooter *m_footer;
    QScrollBar *m_hbar;
    QList<int> m_widths;
    std::function<void(const QString &)> m_opener;
    QString m_home; // the home folder the layout was read from; the program's when none
};
