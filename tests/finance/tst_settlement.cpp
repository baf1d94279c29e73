/*
 * Exercises settlement without widgets. Bills are built from Pickers::openBills and the MoneyBills
 * fill routines, saved as drafts with BillStore, then audited and un-audited through Settlement.
 * Each test gets a new account set with three fee classes. item() seeds audited documents or
 * opening balances that receipts and payments can pick, and account() seeds bank rows whose
 * BankMoney may be NULL. After each step the tests read the picked items' GetedMoney and the
 * account's BankMoney with plain SQL. They check that an audit moves both by the bill's lines and
 * total, and that an un-audit puts them back exactly.
 */
#include "bill.h"
#include "billstore.h"
#include "documentlists.h"
#include "moneybills.h"
#include "pickers.h"
#include "posting.h"
#include "reportbinding.h"
#include "settlement.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <map>

// Receipts, payments, income and expense: the open items they pick, the
// settlement on audit and its exact reversal, on both backends.
class TstSettlement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // The set is dropped after each test, so no document or balance carries into the next.
    void cleanup() { m_set.reset(); }

    void settlesOpenItems_data();
    void settlesOpenItems();
    void sameItemTwiceAndCutOff();
    void incomeAndExpense_data();
    void incomeAndExpense();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void emptyBalanceAndMissingAccount();
    void editAndDelete();
    void linesShowAndPrintTheItems();
    void invariantAfterRandomAudits();

private:
    Tdm &dm() { return m_set->dm(); }
    // An audited document (or an opening balance) of partner K1 open for settlement.
    void item(const QString &table, const QString &code, const Money &billMoney, const Money &discount = {},
        const Money &geted = {}, const QString &unit = QStringLiteral("K1"));
    int account(const QVariant &bankMoney = QVariant::fromValue(Money()), const Money &opening = {});
    Money geted(const QString &code);
    Money bankMoney(int id);
    // A receipt or payment of K1 picking `codes` from the open-items list (in that
    // order); `amounts` replaces the proposed amount where it is not empty.
    Bill settlementBill(BillKind kind, int bankId, const QStringList &codes, const QStringList &amounts = {});
    Bill feeBill(BillKind kind, int bankId, const QList<Money> &amounts);
    QString save(Bill bill) { return BillStore::saveNew(dm(), bill, QStringLiteral("admin")); }

    std::unique_ptr<TestAccountSet> m_set;
};

void TstSettlement::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
    dm().exec(QStringLiteral("INSERT INTO ZlFeeClass (FeeName) VALUES (?)"), {QStringLiteral("房租")});
    dm().exec(QStringLiteral("INSERT INTO ZlFeeClass (FeeName) VALUES (?)"), {QStringLiteral("利息")});
    dm().exec(QStringLiteral("INSERT INTO ZlFeeClass (FeeName) VALUES (?)"), {QStringLiteral("杂项")});
}

void TstSettlement::item(const QString &table, const QString &code, const Money &billMoney, const Money &discount,
    const Money &geted, const QString &unit)
{
    // Opening balances have their own table: BillType 1 for codes beginning with YS and 2
    // otherwise, with no discount column.
    if (table == QLatin1String("ZlInitMoney")) {
        const int type = code.startsWith(QLatin1String("YS")) ? 1 : 2;
        dm().exec(QStringLiteral("INSERT INTO ZlInitMoney (BillCode, BillType, dDate, UnitCode, TheUnit, BillMoney, GetedMoney, "
                                 "IsSH) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, type, QDate(2026, 1, 1), unit, QStringLiteral("甲"), billMoney.toSql(), geted.toSql(), true});
        return;
    }
    // Any other table gets an audited document dated before settlementBill's bills, with the
    // discount in NotGetMoney.
    dm().exec(QStringLiteral("INSERT INTO %1 (BillCode, dDate, UnitCode, TheUnit, BillMoney, NotGetMoney, GetedMoney, IsSH) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table),
        {code, QDate(2026, 3, 1), unit, QStringLiteral("甲"), billMoney.toSql(), discount.toSql(), geted.toSql(), true});
}

int TstSettlement::account(const QVariant &bank, const Money &opening)
{
    dm().exec(QStringLiteral("INSERT INTO ZlBank (BankName, BankCode, BankMoney, BankInitMoney) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("工行"), QStringLiteral("6222"), bank.isNull() ? bank : bank.value<Money>().toSql(), opening.toSql()});
    // MAX(iID) is the row just inserted, returned as the account's id.
    return dm().scalar(QStringLiteral("SELECT MAX(iID) FROM ZlBank")).toInt();
}

Money TstSettlement::geted(const QString &code)
{
    // Looks the code up in each table that can hold a settled item and returns the first
    // GetedMoney found; codes do not repeat across tables within a test.
    for (const char *table : {"SXCH", "SXTH", "CKJH", "CKTH", "ZlInitMoney"}) {
        const QVariant v = dm().scalar(QStringLiteral("SELECT GetedMoney FROM %1 WHERE BillCode = ?").arg(QLatin1String(table)), {code});
        if (v.isValid())
            return Money::fromVariant(v);
    }
    // No table has the code, so this value matches none of the expected amounts and the comparison
    // fails.
    return Money(-999999);
}

Money TstSettlement::bankMoney(int id)
{
    return Money::fromVariant(dm().scalar(QStringLiteral("SELECT BankMoney FROM ZlBank WHERE iID = ?"), {id}));
}

Bill TstSettlement::settlementBill(BillKind kind, int bankId, const QStringList &codes, const QStringList &amounts)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate(2026, 3, 5);
    b.header.man = QStringLiteral("张三");
    b.header.unitCode = QStringLiteral("K1");
    b.header.theUnit = QStringLiteral("甲");
    b.header.bankId = bankId;
    // The open list is filtered by the kind's picker type and partner K1, and `chosen` follows the
    // order of `codes`. A code missing from the list is dropped without error.
    const QList<Pickers::OpenBill> open = Pickers::openBills(dm(), b.kind().pickerType, QStringLiteral("K1"));
    QList<Pickers::OpenBill> chosen;
    for (const QString &c : codes)
        for (const Pickers::OpenBill &o : open)
            if (o.billCode == c)
                chosen << o;
    const MoneyBills::FillResult r = MoneyBills::fillOpenItems(b, 0, chosen);
    // A fill warning is only logged; tests that expect one call fillOpenItems themselves.
    if (!r.warning.isEmpty())
        qWarning() << r.warning;
    // Amounts apply by index, which matches the lines because fillOpenItems writes `chosen` from
    // row 0 in order, as settlesOpenItems checks.
    for (int i = 0; i < amounts.size(); ++i) {
        if (!amounts.at(i).isEmpty())
            b.lines[i].spMoney = Money::fromString(amounts.at(i));
    }
    // recalc brings header.billMoney in line with the typed amounts.
    b.recalc();
    return b;
}

Bill TstSettlement::feeBill(BillKind kind, int bankId, const QList<Money> &amounts)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate(2026, 3, 5);
    b.header.man = QStringLiteral("张三");
    b.header.bankId = bankId;
    // At most three amounts, one per fee class that init inserts; line i gets fee i, and the
    // assert checks that the fill wrote row i only.
    const QStringList fees{QStringLiteral("房租"), QStringLiteral("利息"), QStringLiteral("杂项")};
    for (int i = 0; i < amounts.size(); ++i) {
        const MoneyBills::FillResult r = MoneyBills::fillFee(dm(), b, i, fees.at(i));
        Q_ASSERT(r.warning.isEmpty() && r.written == QList<int>{i});
        b.lines[i].spMoney = amounts.at(i);
        // moneyBlank is cleared so the line counts as filled; checksBeforeSaving sets it back to
        // provoke the blank-line message.
        b.lines[i].moneyBlank = false;
    }
    b.recalc();
    return b;
}

// items: "table:code:billMoney:discount:geted"; the receipt picks them in that order.
void TstSettlement::settlesOpenItems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("amounts");   // typed over the proposal; "" keeps it
    QTest::addColumn<QStringList>("proposed");  // ThisGet the picker proposes per item
    QTest::addColumn<QStringList>("after");     // GetedMoney per item after the audit
    QTest::addColumn<QString>("accountMove");
    QTest::addColumn<QStringList>("stillOpen"); // items the picker still lists after the audit

    const int sk = int(BillKind::SXSK), fk = int(BillKind::JHFK);
    // SX1 is open for 1000 - 100 - 300 = 600, and the audit brings its GetedMoney to 300 + 600 =
    // 900.
    QTest::newRow("discount and earlier receipt: 1000-100-300")
        << sk << QStringList{"SXCH:SX1:1000:100:300"} << QStringList{} << QStringList{"600"} << QStringList{"900"}
        << "600" << QStringList{};
    // The return is proposed at -100 and its GetedMoney rises by 100; the account moves 500 - 100
    // = 400.
    QTest::newRow("issue nets the return: 500 and -100")
        << sk << QStringList{"SXCH:SX1:500:0:0", "SXTH:ST1:100:0:0"} << QStringList{} << QStringList{"500", "-100"}
        << QStringList{"500", "100"} << "400" << QStringList{};
    // Typing 200 leaves 300 open, so SX1 is still offered after the audit.
    QTest::newRow("part payment stays open")
        << sk << QStringList{"SXCH:SX1:500:0:0"} << QStringList{"200"} << QStringList{"500"} << QStringList{"200"} << "200"
        << QStringList{"SX1"};
    QTest::newRow("over-payment stays listed")
        << sk << QStringList{"SXCH:SX1:500:0:0"} << QStringList{"700"} << QStringList{"500"} << QStringList{"700"} << "700"
        << QStringList{"SX1"};
    // An opening balance is proposed like a document: 300 + 250.5 = 550.5 enters the account.
    QTest::newRow("opening balance and issue")
        << sk << QStringList{"ZlInitMoney:YS1:300:0:0", "SXCH:SX1:250.5:0:0"} << QStringList{}
        << QStringList{"300", "250.5"} << QStringList{"300", "250.5"} << "550.5" << QStringList{};
    // Payments take money out: 800 - 50 + (100 - 40) = 810 leaves the account, and YF1 ends at 40
    // + 60 = 100.
    QTest::newRow("payment: receipt, return and payable opening")
        << fk << QStringList{"CKJH:JH1:800:0:0", "CKTH:TH1:50:0:0", "ZlInitMoney:YF1:100:0:40"} << QStringList{}
        << QStringList{"800", "-50", "60"} << QStringList{"800", "50", "100"} << "-810" << QStringList{};
}

void TstSettlement::settlesOpenItems()
{
    QFETCH(int, kind);
    QFETCH(QStringList, items);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, proposed);
    QFETCH(QStringList, after);
    QFETCH(QString, accountMove);
    QFETCH(QStringList, stillOpen);

    QStringList codes;
    std::map<QString, Money> before;
    // Each entry splits on ':' into table, code, amount, discount and geted; the geted value is
    // kept to check that the un-audit restores it.
    for (const QString &entry : items) {
        const QStringList p = entry.split(QLatin1Char(':'));
        item(p[0], p[1], Money::fromString(p[2]), Money::fromString(p[3]), Money::fromString(p[4]));
        codes << p[1];
        before[p[1]] = Money::fromString(p[4]);
    }
    // A second partner's open item is never offered.
    item(kind == int(BillKind::SXSK) ? QStringLiteral("SXCH") : QStringLiteral("CKJH"), QStringLiteral("OTHER"), Money(50), {},
        {}, QStringLiteral("K2"));
    // Every account check below is relative to this 1000.
    const int bank = account(QVariant::fromValue(Money(1000)));

    // This first bill keeps every proposal, to check what the picker offers before any amount is
    // typed.
    Bill proposal = settlementBill(BillKind(kind), bank, codes);
    for (int i = 0; i < proposed.size(); ++i) {
        QCOMPARE(proposal.lines.at(i).item, codes.at(i));
        QCOMPARE(proposal.lines.at(i).spMoney, Money::fromString(proposed.at(i)));
    }
    Bill bill = settlementBill(BillKind(kind), bank, codes, amounts);
    // The bill with typed amounts must pass validation before it is saved.
    QCOMPARE(bill.validate().has_value(), false);
    const QString code = save(bill);

    // A draft moves nothing.
    for (const QString &c : codes)
        QCOMPARE(geted(c), before[c]);
    QCOMPARE(bankMoney(bank), Money(1000));

    // The audit applies each line to its item and the total to the account, with accountMove
    // negative for payments.
    Settlement::audit(dm(), BillKind(kind), code, QStringLiteral("审核员"));
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(geted(codes.at(i)), Money::fromString(after.at(i)));
    QCOMPARE(bankMoney(bank), Money(1000) + Money::fromString(accountMove));
    QVERIFY(BillStore::isAudited(dm(), BillKind(kind), code));
    QStringList listed;
    // Only items still open are listed again for K1, over-paid ones included; OTHER of K2 never
    // appears.
    for (const Pickers::OpenBill &o : Pickers::openBills(dm(), documentKind(BillKind(kind)).pickerType, QStringLiteral("K1")))
        listed << o.billCode;
    QCOMPARE(listed, stillOpen);

    // A settled document stays audited while the receipt names it.
    const SettledItemKind *first = findSettledItem(BillKind(kind), QString(), codes.first());
    QVERIFY(first);
    // Opening balances have no posting of their own, so only a settled document is tried;
    // un-auditing it through Posting throws while this receipt is audited.
    if (!first->initType) {
        const BillKind settledKind = findDocumentKind(first->table)->kind;
        QVERIFY_THROWS_EXCEPTION(PostingError, Posting::unaudit(dm(), settledKind, codes.first(), QStringLiteral("x")));
    }

    // The un-audit restores every GetedMoney and the balance exactly. SHMan holds the name passed,
    // which is the same for audit and un-audit here.
    Settlement::unaudit(dm(), BillKind(kind), code, QStringLiteral("审核员"));
    for (const QString &c : codes)
        QCOMPARE(geted(c), before[c]);
    QCOMPARE(bankMoney(bank), Money(1000));
    QCOMPARE(dm().scalar(QStringLiteral("SELECT SHMan FROM %1 WHERE BillCode = ?").arg(documentKind(BillKind(kind)).header),
                 {code}).toString(),
        QStringLiteral("审核员"));
}

void TstSettlement::sameItemTwiceAndCutOff()
{
    item(QStringLiteral("SXCH"), QStringLiteral("SX1"), Money(100));
    item(QStringLiteral("SXCH"), QStringLiteral("SX2"), Money(200));
    item(QStringLiteral("SXTH"), QStringLiteral("ST1"), Money(30));
    // Three open items of K1 on the sales side, picker type OUT.
    const QList<Pickers::OpenBill> open = Pickers::openBills(dm(), QStringLiteral("OUT"), QStringLiteral("K1"));
    QCOMPARE(open.size(), 3);
    // A code not in the list yields a default OpenBill.
    const auto pick = [&](const QString &c) {
        for (const Pickers::OpenBill &o : open)
            if (o.billCode == c)
                return o;
        return Pickers::OpenBill{};
    };

    Bill b(BillKind::SXSK);
    QCOMPARE(MoneyBills::fillOpenItems(b, 0, {pick("SX1")}).written, QList<int>{0});
    // The same document into another row is refused with its number, and nothing is written.
    MoneyBills::FillResult r = MoneyBills::fillOpenItems(b, 1, {pick("SX2"), pick("SX1")});
    QCOMPARE(r.warning, MoneyBillMessages::DuplicateItem + QStringLiteral("SX1"));
    QVERIFY(r.written.isEmpty());
    // SX2 came first in that pick but was not written either: the whole pick is refused.
    QVERIFY(b.lines.at(1).item.isEmpty());
    // Picking it again into its own row replaces it.
    QCOMPARE(MoneyBills::fillOpenItems(b, 0, {pick("SX1")}).written, QList<int>{0});
    QCOMPARE(b.lines.at(0).itemType, QStringLiteral("销售出货单"));

    // More items than empty rows: the empty rows are filled, the rest is cut off.
    Bill small(BillKind::SXSK);
    // clearLines(2) leaves two empty rows, so three picks write rows 0 and 1 and warn. The total
    // counts only those two, 100 + 200 = 300.
    small.clearLines(2);
    r = MoneyBills::fillOpenItems(small, 0, {pick("SX1"), pick("SX2"), pick("ST1")});
    QCOMPARE(r.warning, MoneyBillMessages::CutOff);
    QCOMPARE(r.written, (QList<int>{0, 1}));
    QCOMPARE(small.lines.at(1).item, QStringLiteral("SX2"));
    QCOMPARE(small.header.billMoney, Money(300));

    // A return is shown and proposed negative.
    Bill ret(BillKind::SXSK);
    MoneyBills::fillOpenItems(ret, 0, {pick("ST1")});
    QCOMPARE(ret.lines.at(0).itemType, QStringLiteral("销售退货单"));
    // Both the open amount and the total come out as -30 for a return of 30.
    QCOMPARE(ret.lines.at(0).itemOpen, Money(-30));
    QCOMPARE(ret.header.billMoney, Money(-30));

    // A fee already in the grid, the current row included, is refused; an unknown one writes nothing.
    Bill fee(BillKind::SRDJ);
    QCOMPARE(MoneyBills::fillFee(dm(), fee, 0, QStringLiteral("房租")).written, QList<int>{0});
    // Picking the same fee into its own row 0 is refused as well, unlike an open item, which
    // replaces itself.
    QCOMPARE(MoneyBills::fillFee(dm(), fee, 0, QStringLiteral("房租")).warning, MoneyBillMessages::DuplicateFee);
    QCOMPARE(MoneyBills::fillFee(dm(), fee, 1, QStringLiteral("房租")).warning, MoneyBillMessages::DuplicateFee);
    // An unknown fee name writes no line and gives no warning.
    r = MoneyBills::fillFee(dm(), fee, 1, QStringLiteral("没有这项"));
    QVERIFY(r.written.isEmpty() && r.warning.isEmpty());
    QVERIFY(fee.lines.at(1).item.isEmpty());
}

void TstSettlement::incomeAndExpense_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("move");
    QTest::newRow("income") << int(BillKind::SRDJ) << "300.5";
    QTest::newRow("expense") << int(BillKind::ZCDJ) << "-300.5";
}

void TstSettlement::incomeAndExpense()
{
    QFETCH(int, kind);
    QFETCH(QString, move);
    // Balance 1000 with an opening of 5000. Audits never touch the opening; only BankMoney is
    // compared.
    const int bank = account(QVariant::fromValue(Money(1000)), Money(5000));
    // 100 + 250.5 - 50 = 300.5 for both kinds; the kind alone decides the direction, +300.5 or
    // -300.5.
    Bill b = feeBill(BillKind(kind), bank, {Money(100), Money::fromString("250.5"), Money(-50)});
    QCOMPARE(b.header.billMoney, Money::fromString("300.5"));
    const QString code = save(b);
    QCOMPARE(Money::fromVariant(dm().scalar(
                 QStringLiteral("SELECT BillMoney FROM %1 WHERE BillCode = ?").arg(documentKind(BillKind(kind)).header), {code})),
        Money::fromString("300.5"));
    // All three lines are stored, the negative one included.
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillCode = ?").arg(documentKind(BillKind(kind)).lines),
                 {code}).toInt(),
        3);

    Settlement::audit(dm(), BillKind(kind), code, QStringLiteral("admin"));
    const Money audited = Money(1000) + Money::fromString(move);
    QCOMPARE(bankMoney(bank), audited);

    // A second station auditing the same bill is refused and moves nothing.
    std::unique_ptr<Tdm> other = m_set->openAnother();
    try {
        Settlement::audit(*other, BillKind(kind), code, QStringLiteral("二号"));
        QFAIL("audited twice");
    } catch (const PostingError &e) {
        QCOMPARE(e.reason(), PostingError::AlreadyAudited);
        QCOMPARE(e.message(), QStringLiteral("此单据已经处于审核状态，不需执行此操作。"));
    }
    QCOMPARE(bankMoney(bank), audited);
    // Editing or deleting an audited bill is refused.
    QVERIFY_THROWS_EXCEPTION(BillChangedError, BillStore::deleteBill(dm(), BillKind(kind), code, BillStore::version(dm(), BillKind(kind), code)));

    Settlement::unaudit(dm(), BillKind(kind), code, QStringLiteral("admin"));
    QCOMPARE(bankMoney(bank), Money(1000));
    // A second un-audit, from the other connection, throws as well and moves nothing.
    QVERIFY_THROWS_EXCEPTION(PostingError, Settlement::unaudit(*other, BillKind(kind), code, QStringLiteral("二号")));
    QCOMPARE(bankMoney(bank), Money(1000));
    // The stock routine never flips a money document.
    QVERIFY_THROWS_EXCEPTION(LtError, Posting::audit(dm(), BillKind(kind), code, QStringLiteral("admin")));
    QVERIFY(!BillStore::isAudited(dm(), BillKind(kind), code));
}

void TstSettlement::checksBeforeSaving_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("breakIt");
    QTest::addColumn<QString>("message");
    // Each row breaks one thing in an otherwise valid bill and names the problem validate reports;
    // an empty message means the bill must pass.
    const int sk = int(BillKind::SXSK), fk = int(BillKind::JHFK), sr = int(BillKind::SRDJ), zc = int(BillKind::ZCDJ);
    QTest::newRow("receipt without account") << sk << "account" << "请选择收入帐户。";
    QTest::newRow("receipt without partner") << sk << "partner" << "请选择待收款的客户名称。";
    QTest::newRow("receipt without lines") << sk << "lines" << "表格中的业务单据信息填写不完整。";
    QTest::newRow("receipt line without amount") << sk << "blank" << "表格中的业务单据信息填写不完整。";
    // A payment without an account gets the same wording as a receipt.
    QTest::newRow("payment without account") << fk << "account" << "请选择收入帐户。";
    QTest::newRow("income without account") << sr << "account" << "请选择收入帐户。";
    QTest::newRow("expense without account") << zc << "account" << "请选择支出帐户。";
    QTest::newRow("income of 0") << sr << "zero" << "本次发生的单据金额为0,请正确填好本次金额。";
    QTest::newRow("expense of 0") << zc << "zero" << "本次发生的单据金额为0,请正确填好金额。";
    QTest::newRow("fee without amount") << sr << "blank" << "表格中的费用项目资料填写不完整。";
    QTest::newRow("negative income is accepted") << sr << "negative" << "";
}

void TstSettlement::checksBeforeSaving()
{
    QFETCH(int, kind);
    QFETCH(QString, breakIt);
    QFETCH(QString, message);
    item(QStringLiteral("SXCH"), QStringLiteral("SX1"), Money(100));
    item(QStringLiteral("CKJH"), QStringLiteral("JH1"), Money(100));
    const int bank = account();
    const bool settlement = documentKind(BillKind(kind)).layout == LineLayout::Settlement;
    // Settlement kinds pick the single open item of their side; fee kinds get two lines of 10 and
    // 20.
    Bill b = settlement ? settlementBill(BillKind(kind), bank, {kind == int(BillKind::SXSK) ? "SX1" : "JH1"})
                        : feeBill(BillKind(kind), bank, {Money(10), Money(20)});
    // The unbroken bill must validate first, so each message comes from the one change.
    QVERIFY(!b.validate());
    if (breakIt == QLatin1String("account"))
        b.header.bankId = -1;
    else if (breakIt == QLatin1String("partner"))
        b.header.unitCode.clear();
    else if (breakIt == QLatin1String("lines"))
        b.clearLines();
    else if (breakIt == QLatin1String("blank"))
        b.lines[settlement ? 0 : 1].moneyBlank = true;
    else if (breakIt == QLatin1String("zero"))
        b.lines[1].spMoney = Money(-10);
    else if (breakIt == QLatin1String("negative"))
        b.lines[1].spMoney = Money(-30);
    // recalc runs after the change so that the total-based checks see the new amounts.
    b.recalc();
    const std::optional<BillProblem> p = b.validate();
    QCOMPARE(p ? p->message : QString(), message);
}

void TstSettlement::emptyBalanceAndMissingAccount()
{
    // BankMoney starts NULL; an audit of 75 leaves it at 75, with the NULL counting as 0.
    const int bank = account(QVariant());
    QVERIFY(dm().scalar(QStringLiteral("SELECT BankMoney FROM ZlBank WHERE iID = ?"), {bank}).isNull());
    Bill b = feeBill(BillKind::SRDJ, bank, {Money(75)});
    const QString code = save(b);
    Settlement::audit(dm(), BillKind::SRDJ, code, QStringLiteral("admin"));
    QCOMPARE(bankMoney(bank), Money(75));

    // An account deleted meanwhile: the audit fails as a whole.
    Bill gone = feeBill(BillKind::ZCDJ, bank, {Money(20)});
    const QString goneCode = save(gone);
    // The account is removed after saving, so the audit throws LtError and the bill is not marked
    // audited either.
    dm().exec(QStringLiteral("DELETE FROM ZlBank WHERE iID = ?"), {bank});
    QVERIFY_THROWS_EXCEPTION(LtError, Settlement::audit(dm(), BillKind::ZCDJ, goneCode, QStringLiteral("admin")));
    QVERIFY(!BillStore::isAudited(dm(), BillKind::ZCDJ, goneCode));
}

void TstSettlement::editAndDelete()
{
    item(QStringLiteral("SXCH"), QStringLiteral("SX1"), Money(100));
    item(QStringLiteral("SXCH"), QStringLiteral("SX2"), Money(40));
    // Two accounts at 0, so the edit's move to `other` can be told apart.
    const int bank = account();
    const int other = account();
    // Both items are proposed in full, 100 + 40, giving two stored lines.
    Bill b = settlementBill(BillKind::SXSK, bank, {"SX1", "SX2"});
    const QString code = save(b);
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXSK_2 WHERE BillCode = ?"), {code}).toInt(), 2);

    // Edited: another account, one line less, another amount; the header's total follows.
    std::optional<Bill> edited = BillStore::load(dm(), BillKind::SXSK, code);
    QVERIFY(edited);
    edited->header.bankId = other;
    BillLine emptied;
    emptied.sh = edited->lines[1].sh;
    edited->lines[1] = emptied;
    edited->lines[0].spMoney = Money(70);
    edited->recalc();
    QVERIFY(!edited->validate());
    BillStore::saveEdited(dm(), *edited, QStringLiteral("admin"));
    const std::optional<Bill> again = BillStore::load(dm(), BillKind::SXSK, code);
    QCOMPARE(again->header.bankId, other);
    QCOMPARE(again->header.billMoney, Money(70));
    QCOMPARE(again->storedLines().size(), 1);
    // Only the edited state is audited: 70 goes to `other`, nothing to `bank`, and SX2 is
    // untouched.
    Settlement::audit(dm(), BillKind::SXSK, code, QStringLiteral("admin"));
    QCOMPARE(bankMoney(other), Money(70));
    QCOMPARE(bankMoney(bank), Money(0));
    QCOMPARE(geted(QStringLiteral("SX2")), Money(0));
    Settlement::unaudit(dm(), BillKind::SXSK, code, QStringLiteral("admin"));
    // Un-auditing keeps the one line; deleting the bill then removes it.
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXSK_2 WHERE BillCode = ?"), {code}).toInt(), 1);
    BillStore::deleteBill(dm(), BillKind::SXSK, code, BillStore::version(dm(), BillKind::SXSK, code));
    QCOMPARE(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM SXSK_2 WHERE BillCode = ?"), {code}).toInt(), 0);
    // The document it named can be un-audited again.
    Posting::unaudit(dm(), BillKind::SXCH, QStringLiteral("SX1"), QStringLiteral("admin"));
}

void TstSettlement::linesShowAndPrintTheItems()
{
    item(QStringLiteral("SXCH"), QStringLiteral("SX1"), Money(1000), Money(100), Money(300));
    item(QStringLiteral("SXTH"), QStringLiteral("ST1"), Money(100));
    const int bank = account();
    // SX1 is open for 600 but 500 is typed; ST1 keeps its -100 proposal, so the total is 400.
    Bill b = settlementBill(BillKind::SXSK, bank, {"SX1", "ST1"}, {"500"});
    b.lines[0].spNote = QStringLiteral("部分");
    const QString code = save(b);
    Settlement::audit(dm(), BillKind::SXSK, code, QStringLiteral("admin"));

    // The editor loads the items' amounts as they are now, its own lines settled.
    const std::optional<Bill> loaded = BillStore::load(dm(), BillKind::SXSK, code);
    QVERIFY(loaded);
    QCOMPARE(loaded->header.billMoney, Money(400));
    QCOMPARE(loaded->header.bankId, bank);
    // After the audit SX1 has 300 + 500 = 800 settled of 900 due, leaving 100 open, while spMoney
    // still shows this bill's 500.
    const BillLine &issue = loaded->lines.at(0);
    QCOMPARE(issue.item, QStringLiteral("SX1"));
    QVERIFY(issue.itemKnown);
    QCOMPARE(issue.itemDue, Money(900));
    QCOMPARE(issue.itemGeted, Money(800));
    QCOMPARE(issue.itemOpen, Money(100));
    QCOMPARE(issue.spMoney, Money(500));
    QCOMPARE(issue.spNote, QStringLiteral("部分"));
    // The return is settled in full: nothing open, amount -100.
    QCOMPARE(loaded->lines.at(1).itemOpen, Money(0));
    QCOMPARE(loaded->lines.at(1).itemMoney, Money(-100));

    // The list page's lines.
    const DocumentListConfig c = documentListConfig(BillKind::SXSK);
    // The list page's detail query, limited to this bill and ordered by line.
    QSqlQuery q = dm().exec(c.detailSelect + QStringLiteral(" WHERE BillCode = ? ORDER BY SH"), {code});
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("BusBillCode")).toString(), QStringLiteral("SX1"));
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("ItemGeted"))), Money(800));
    QVERIFY(q.next());
    QCOMPARE(Money::fromVariant(q.value(QStringLiteral("ThisGet"))), Money(-100));

    // The printed receipt: amount, settled and open of the settled item.
    const ReportData data = ReportBinding::bindBill(dm().db(), btSXSK, code);
    QCOMPARE(data.detail.rowCount(), 2);
    QCOMPARE(Money::fromVariant(data.detail.value(0, QStringLiteral("单据金额"))), Money(1000));
    QCOMPARE(Money::fromVariant(data.detail.value(0, QStringLiteral("已收金额"))), Money(800));
    QCOMPARE(Money::fromVariant(data.detail.value(0, QStringLiteral("未收金额"))), Money(100));
    QCOMPARE(Money::fromVariant(data.detail.value(0, QStringLiteral("本次收款"))), Money(500));
}

// Random audits and un-audits of receipts, payments, income and expense: every
// item's GetedMoney is the sum of the audited lines naming it, every account's
// balance its opening plus its audited movements.
void TstSettlement::invariantAfterRandomAudits()
{
    const QStringList issues{"SX1", "SX2", "SX3"}, returns{"ST1"}, buys{"JH1", "JH2"}, buyReturns{"TH1"};
    for (const QString &c : issues)
        item(QStringLiteral("SXCH"), c, Money(1000));
    for (const QString &c : returns)
        item(QStringLiteral("SXTH"), c, Money(200));
    for (const QString &c : buys)
        item(QStringLiteral("CKJH"), c, Money(700));
    for (const QString &c : buyReturns)
        item(QStringLiteral("CKTH"), c, Money(90));
    item(QStringLiteral("ZlInitMoney"), QStringLiteral("YS1"), Money(400));
    item(QStringLiteral("ZlInitMoney"), QStringLiteral("YF1"), Money(300));
    // Account 0 starts at balance 0 with opening 1000; account 1 starts with a NULL balance and
    // opening 50.
    const QList<int> banks{account(QVariant::fromValue(Money()), Money(1000)), account(QVariant(), Money(50))};

    struct Doc
    {
        BillKind kind;
        QString code;
    };
    QList<Doc> docs;
    // A fixed seed makes the amounts and steps the same on every run.
    QRandomGenerator rng(20261213);
    // Between 1 and 4999999 units, because bounded excludes its upper limit.
    const auto amount = [&] { return Money::fromUnits(qint64(rng.bounded(1, 5000000))); };
    // Several bills share items (SX1, YS1 and JH1 each appear in two), so GetedMoney has to add up
    // across bills. Each is built while all are drafts, so a kept proposal is the item's full open
    // amount; an empty string keeps it.
    docs << Doc{BillKind::SXSK, save((settlementBill(BillKind::SXSK, banks[0], {"SX1", "ST1"})))};
    docs << Doc{BillKind::SXSK, save((settlementBill(BillKind::SXSK, banks[1], {"SX1", "SX2", "YS1"},
                                    {amount().toString(), amount().toString(), ""})))};
    docs << Doc{BillKind::SXSK, save((settlementBill(BillKind::SXSK, banks[0], {"SX3", "YS1"},
                                    {amount().toString(), amount().toString()})))};
    docs << Doc{BillKind::JHFK, save((settlementBill(BillKind::JHFK, banks[0], {"JH1", "TH1", "YF1"})))};
    docs << Doc{BillKind::JHFK, save((settlementBill(BillKind::JHFK, banks[1], {"JH2", "JH1"},
                                    {amount().toString(), ""})))};
    for (BillKind k : {BillKind::SRDJ, BillKind::ZCDJ, BillKind::SRDJ}) {
        // Three fee bills, each with two random amounts on a random account.
        Bill f = feeBill(k, banks[int(rng.bounded(2))], {amount(), amount()});
        docs << Doc{k, save(f)};
    }

    // Sixty random audits or un-audits. A bill already in the requested state must throw only
    // AlreadyAudited or AlreadyUnaudited; any other reason fails the QVERIFY.
    for (int step = 0; step < 60; ++step) {
        const Doc &d = docs.at(int(rng.bounded(int(docs.size()))));
        try {
            if (rng.bounded(2))
                Settlement::audit(dm(), d.kind, d.code, QStringLiteral("admin"));
            else
                Settlement::unaudit(dm(), d.kind, d.code, QStringLiteral("admin"));
        } catch (const PostingError &e) {
            QVERIFY(e.reason() == PostingError::AlreadyAudited || e.reason() == PostingError::AlreadyUnaudited);
        }
    }

    // Rebuilds the expected state from the audited bills alone: per account, each total times the
    // kind's accountSign; per item, each stored settlement line times its item's sign.
    std::map<QString, Money> settled;
    std::map<int, Money> moved;
    for (const Doc &d : docs) {
        if (!BillStore::isAudited(dm(), d.kind, d.code))
            continue;
        const std::optional<Bill> b = BillStore::load(dm(), d.kind, d.code);
        QVERIFY(b);
        moved[b->header.bankId] += b->header.billMoney * Money(documentKind(d.kind).accountSign);
        for (const BillLine &l : b->storedLines()) {
            if (d.kind == BillKind::SXSK || d.kind == BillKind::JHFK)
                settled[l.item] += l.spMoney * Money(findSettledItem(d.kind, l.itemType, l.item)->sign);
        }
    }
    // Items start with nothing settled, so GetedMoney must equal the sum exactly.
    for (const QString &c : issues + returns + buys + buyReturns + QStringList{"YS1", "YF1"})
        QCOMPARE(geted(c), settled[c]);
    const QList<Money> openings{Money(1000), Money(50)};
    for (int i = 0; i < banks.size(); ++i) {
        // BankMoney holds only the movements; the opening sits apart in BankInitMoney, and
        // COALESCE counts a NULL balance as 0.
        QCOMPARE(bankMoney(banks[i]), moved[banks[i]]);
        QCOMPARE(Money::fromVariant(dm().scalar(QStringLiteral("SELECT BankInitMoney + COALESCE(BankMoney, 0) FROM ZlBank WHERE iID = ?"),
                     {banks[i]})),
            openings[i] + moved[banks[i]]);
    }
}

QTEST_MAIN(TstSettlement)
#include "tst_settlement.moc"
