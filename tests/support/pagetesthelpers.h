#pragma once

// What the page tests share: opening a page as the main window holds it, finding its
// controls by name, clicking titles and list items, and reading messages back.

#include "listmodel.h"
#include "ltgrid.h"
#include "recordingdialogs.h"
#include "windowtests.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace PageTest {

inline const QDate Today(2025, 8, 15);

// A page as the main window holds it: it frees itself on close, so the test only
// deletes what is still there.
template <typename Page> class Open
{
public:
    template <typename... Args>
    explicit Open(Args &&...args)
        : m_page(new Page(std::forward<Args>(args)...))
    {
        m_page->resize(1280, 720);
    }
    ~Open() { delete m_page.data(); }
    Page *operator->() const { return m_page; }
    Page *get() const { return m_page; }
    bool alive() const { return !m_page.isNull(); }
    void show()
    {
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
    }

private:
    QPointer<Page> m_page;
};

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

inline LtGrid *gridOf(QWidget *page)
{
    return page->findChild<LtGrid *>(QStringLiteral("DBGridMain")) ? child<LtGrid>(page, "DBGridMain")
                                                                   : child<LtGrid>(page, "DBGrid");
}

// Every value of a field in the grid's order, fetching all rows first.
inline QStringList column(LtGrid *grid, const QString &field)
{
    grid->listModel()->fetchAll();
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->value(r, field).toString();
    return out;
}

// Makes the row whose field holds `value` current; a missing row ends the test run.
inline void selectRow(LtGrid *grid, const QString &field, const QString &value)
{
    if (!grid->locate(field, value))
        qFatal("no row %s", qPrintable(value));
}

inline void clickSave(QWidget *editor)
{
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
}

inline int columnOf(LtGrid *grid, const QString &caption)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->caption(c) == caption)
            return c;
    }
    qFatal("no column %s", qPrintable(caption));
}

inline void clickTitle(LtGrid *grid, const QString &caption)
{
    QHeaderView *h = grid->view()->horizontalHeader();
    const int c = columnOf(grid, caption);
    grid->view()->scrollTo(grid->listModel()->index(0, c));
    const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

inline void clickItem(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        qFatal("no item %s", qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

inline QStringList texts(const RecordingDialogs &d)
{
    QStringList out;
    for (const auto &m : d.messages)
        out << m.caption + "|" + m.text;
    return out;
}

} // namespace PageTest

using namespace PageTest;
