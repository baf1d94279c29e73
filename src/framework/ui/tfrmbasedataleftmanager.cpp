/*
 * Builds a document list page with a left tab holding period lists, a field search and an
 * audit-state choice, and a lines grid under the document list. Each control copies the current
 * DocumentSearch m_search, changes one part and passes the copy to search, which builds a
 * condition from it. Only a candidate whose condition builds is kept in m_search and opened, and
 * the lines grid is then reloaded for the current document. loadList and RefreshRecord restart
 * from DocumentSearch::fresh for today and show that state in the controls.
 */
#include "tfrmbasedataleftmanager.h"

#include "fieldcombobox.h"
#include "listmodel.h"
#include "ltgrid.h"
#include "tdm.h"
#include "tfrmprocess.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QListWidget *periodList(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setFixedWidth(80);
    // The list is sized to show every item without scrolling; for example, 12 items of 18 px with
    // a 1 px frame give 216 + 2 + 2 = 220 px.
    list->setFixedHeight(list->sizeHintForRow(0) * int(items.size()) + 2 * list->frameWidth() + 2);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

void select(QListWidget *list, const QString &text)
{
    // An item that is not found leaves the list's current item as it was.
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

} // namespace

TfrmBaseDataLeftManager::TfrmBaseDataLeftManager(
    Tdm &dm, const QString &formName, const QString &caption, QWidget *parent)
    : TfrmBaseDataManager(dm, formName, caption, parent)
{
    setButtonShown(QStringLiteral("ToolButton1"), false);

    pgLeft = new QTabWidget(this);
    pgLeft->setObjectName(QStringLiteral("pgLeft"));
    stLeft = new QWidget(pgLeft);
    stLeft->setObjectName(QStringLiteral("stLeft"));
    pgLeft->addTab(stLeft, QStringLiteral("查询信息"));

    lsbYear = periodList(QStringLiteral("lsbYear"), Periods::yearItems(), stLeft);
    lsbMonth = periodList(QStringLiteral("lsbMonth"), Periods::monthItems(), stLeft);
    static_cast<FieldSearchBar &>(*this) = makeFieldSearchBar(
        stLeft, QStringLiteral("确精查询"), QStringLiteral("查询(&S)"), [this] { FillComboBoxField(); });
    RadioGroup1 = new QGroupBox(QStringLiteral("选项"), stLeft);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    btnShed = new QRadioButton(QStringLiteral("查看已审核单据"), RadioGroup1);
    btnShed->setObjectName(QStringLiteral("btnShed"));
    btnNotSh = new QRadioButton(QStringLiteral("查看未审核单据"), RadioGroup1);
    btnNotSh->setObjectName(QStringLiteral("btnNotSh"));
    btnAll = new QRadioButton(QStringLiteral("查看全部单据"), RadioGroup1);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnAll->setChecked(true);
    auto *radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(btnShed);
    radios->addWidget(btnNotSh);
    radios->addWidget(btnAll);

    auto *lists = new QHBoxLayout;
    lists->addWidget(lsbYear, 0, Qt::AlignTop);
    lists->addWidget(lsbMonth, 0, Qt::AlignTop);
    lists->addStretch();
    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(cbbField, 0, 1);
    fields->addWidget(lblKey, 1, 0);
    fields->addWidget(edtKey, 1, 1);
    fields->addWidget(cbxLike, 2, 0);
    fields->addWidget(btnSearch, 2, 1, Qt::AlignRight);
    fields->setColumnStretch(1, 1);
    auto *left = new QVBoxLayout(stLeft);
    left->addLayout(lists);
    left->addSpacing(6);
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(RadioGroup1);
    left->addStretch();

    DBGridDetail = new LtGrid(this);
    DBGridDetail->setObjectName(QStringLiteral("DBGridDetail"));
    DBGridDetail->setRowHeight(20);
    DBGridDetail->setFooterVisible(false);
    DBGridDetail->setOddRowColor(QColor(245, 245, 245));
    DBGridDetail->setMasks(DisplayMasks::of(dm.settings()));

    // Panel22 holds the list and, under a splitter, the lines.
    SplitterDetail = new QSplitter(Qt::Vertical, Panel22);
    SplitterDetail->setObjectName(QStringLiteral("SplitterDetail"));
    // Panel1 moves from Panel22's layout into the top of the vertical splitter, with the lines
    // grid 174 px high below it and all extra height going to Panel1.
    Panel22->layout()->removeWidget(Panel1);
    SplitterDetail->addWidget(Panel1);
    SplitterDetail->addWidget(DBGridDetail);
    SplitterDetail->setStretchFactor(0, 1);
    SplitterDetail->setSizes({ 400, 174 });
    Panel22->layout()->addWidget(SplitterDetail);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Panel22 in turn moves into a horizontal splitter, next to the left tab, which is 269 px
    // wide.
    m_root->removeWidget(Panel22);
    Splitter1->addWidget(pgLeft);
    Splitter1->addWidget(Panel22);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ 269, 900 });
    m_root->addWidget(Splitter1, 1);

    connect(lsbYear, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { lsbYearClick(i->text()); });
    connect(lsbMonth, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { lsbMonthClick(i->text()); });
    connect(btnShed, &QRadioButton::clicked, this, &TfrmBaseDataLeftManager::btnShedClick);
    connect(btnNotSh, &QRadioButton::clicked, this, &TfrmBaseDataLeftManager::btnNotShClick);
    connect(btnAll, &QRadioButton::clicked, this, &TfrmBaseDataLeftManager::btnAllClick);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmBaseDataLeftManager::btnSearchClick);
    connect(m_grid, &LtGrid::currentRowChanged, this, [this] {
        // Row changes are ignored while SearchRecord opens the list, because it loads the lines
        // itself afterwards.
        if (!m_openingList)
            guarded([this] { refreshDetail(); });
    });
}

QDate TfrmBaseDataLeftManager::today() const
{
    // Every fresh search and every year choice reads the date from here.
    return QDate::currentDate();
}

void TfrmBaseDataLeftManager::setDocumentColumns(const QString &dateColumn, const QString &stateColumn)
{
    // Both names pass through Condition::checkedColumn before documentCondition uses them.
    m_dateColumn = Condition::checkedColumn(dateColumn);
    m_stateColumn = Condition::checkedColumn(stateColumn);
}

void TfrmBaseDataLeftManager::setDetail(const GridColumns &columns, const QString &select, const QString &linkColumn,
    const QString &masterField, const QString &order)
{
    DBGridDetail->setColumns(columns);
    DBGridDetail->setDefaultOrder({ order, false });
    m_detailQuery.select = select;
    m_detailLink = Condition::checkedColumn(linkColumn);
    m_detailMaster = masterField;
    // The master field is added to the list's key fields only once; the check is case-insensitive,
    // so a differently cased name is not added again.
    if (!masterField.isEmpty() && !m_grid->listModel()->keyFields().contains(masterField, Qt::CaseInsensitive))
        setKeyFields(m_grid->listModel()->keyFields() + QStringList { masterField });
}

void TfrmBaseDataLeftManager::refreshDetail()
{
    // There is nothing to do until setDetail has given a select.
    if (m_detailQuery.isEmpty())
        return;
    const QVariant key = m_grid->currentValue(m_detailMaster);
    // An invalid or null master value closes the lines grid instead of querying with it.
    if (!key.isValid() || key.isNull()) {
        DBGridDetail->close();
        return;
    }
    // Only a copy gets the link condition, so m_detailQuery stays unfiltered for the next row.
    ListQuery q = m_detailQuery;
    q.own = Condition().equals(m_detailLink, key);
    DBGridDetail->open(dm().db(), q);
}

void TfrmBaseDataLeftManager::FillComboBoxField()
{
    for (const SearchField &f : m_searchFields)
        cbbField->addField(f);
}

bool TfrmBaseDataLeftManager::SearchRecord(const DocumentSearch &candidate)
{
    const SearchCondition c = documentCondition(dm().dialect(), candidate, m_dateColumn, m_stateColumn);
    // A bad candidate shows its message and leaves m_search, the list and the lines as they were.
    if (!c.ok()) {
        showSearchMessage(c.errorTitle, c.error);
        return false;
    }
    // m_search changes only here, so it always holds the last search whose condition built.
    m_search = candidate;
    {
        // The lines follow once the list is open, not for each row it passes on the way.
        const QScopedValueRollback<bool> quiet(m_openingList, true);
        // The rollback restores m_openingList when openList returns or throws.
        openList(c.condition);
    }
    refreshDetail();
    return true;
}

bool TfrmBaseDataLeftManager::search(const DocumentSearch &candidate)
{
    bool done = false;
    // done stays false unless SearchRecord returned true inside guarded.
    guarded([&] { done = SearchRecord(candidate); });
    return done;
}

void TfrmBaseDataLeftManager::showState()
{
    // The year list always shows this year's item, whatever m_search.period holds; the month
    // follows the month in which the period begins.
    select(lsbYear, Periods::thisYearItem());
    select(lsbMonth, Periods::monthItem(m_search.period.begin.month()));
    btnShed->setChecked(m_search.state == BillState::Audited);
    btnNotSh->setChecked(m_search.state == BillState::NotAudited);
    btnAll->setChecked(m_search.state == BillState::All);
}

void TfrmBaseDataLeftManager::loadList()
{
    // m_search is replaced whole, so any field, value and state chosen earlier are dropped.
    m_search = DocumentSearch::fresh(today());
    showState();
    SearchRecord(m_search);
}

void TfrmBaseDataLeftManager::RefreshRecord()
{
    // Does the same as loadList, but under a BusyScope for this page.
    BusyScope busy(this);
    m_search = DocumentSearch::fresh(today());
    showState();
    SearchRecord(m_search);
}

void TfrmBaseDataLeftManager::lsbYearClick(const QString &item)
{
    // chooseYear gets the current period and today; when it returns no period, the click changes
    // nothing.
    const auto period = Periods::chooseYear(m_search.period, item, today());
    if (!period)
        return;
    // Only the period changes; the field, value, exact flag and state carry over.
    DocumentSearch next = m_search;
    next.period = *period;
    search(next);
}

void TfrmBaseDataLeftManager::lsbMonthClick(const QString &item)
{
    const auto period = Periods::chooseMonth(m_search.period, item);
    if (!period)
        return;
    DocumentSearch next = m_search;
    next.period = *period;
    search(next);
}

void TfrmBaseDataLeftManager::btnSearchClick()
{
    const SearchField *field = chosenField(cbbField);
    if (!field)
        return;
    DocumentSearch next = m_search;
    // The field, trimmed key and exact flag replace those of m_search, while the period and state
    // stay.
    next.field = *field;
    next.value = edtKey->text().trimmed();
    next.exact = cbxLike->isChecked();
    search(next);
}

void TfrmBaseDataLeftManager::btnShedClick()
{
    DocumentSearch next = m_search;
    // Only the state changes; if the search is refused, m_search keeps its old state.
    next.state = BillState::Audited;
    search(next);
}

void TfrmBaseDataLeftManager::btnNotShClick()
{
    DocumentSearch next = m_search;
    next.state = BillState::NotAudited;
    search(next);
}

void TfrmBaseDataLeftManager::btnAllClick()
{
    DocumentSearch next = m_search;
    // Works like btnShedClick, but for documents in every state.
    next.state = BillState::All;
    search(next);
}
