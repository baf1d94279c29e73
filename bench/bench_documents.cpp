// Goods documents at shop scale, on the demo shop (2,000 styles × 48 variants, three
// years of bills): what a user waits for in document work, each beside the bare SQL a
// developer would write for the same work on the same database, and the ratio.
//
//   bench_documents [DIR] [--scale F] [--pg HOST:PORT]
//
// DIR (default /tmp/ltsale-bench) holds demo.db, made once and then reused; with
// --pg the demo lives in the database "ltsale_bench_demo" of that server (made once).

#include "accountsetbuilder.h"
#include "appsettings.h"
#include "benchsupport.h"
#include "billlookup.h"
#include "billstore.h"
#include "demoshop.h"
#include "listmodel.h"
#include "posting.h"
#include "sql.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Printed in the header line as the number of runs behind each median.
constexpr int Runs = 9;
// The demo's data ends on this day. The list periods derive from it: the month starts 2026-11-01,
// and the three years start 2023-12-01.
const QDate DemoLastDay(2026, 11, 30);
// The user name passed to every save, audit, unaudit and delete in the runs.
const QString Operator = QStringLiteral("超级管理员");

using Bench::report;
using Bench::timeIt;

// Stops the program with the driver's error text whenever a prepare or exec returns false.
void check(QSqlQuery &q, bool ok)
{
    if (!ok)
        qFatal("%s", qPrintable(q.lastError().text()));
}

// The carriage return rewrites the same console line. The flush is needed because no newline is
// ever printed.
void showProgress(int percent)
{
    std::printf("\rdemo shop %3d%%", percent);
    std::fflush(stdout);
}

// Called only when the demo was created during this start, so a reused demo is never filled twice.
void fillDemo(Tdm &dm, double scale)
{
    DemoShop::Options o;
    o.scale = scale;
    o.lastDay = DemoLastDay;
    o.progress = showProgress;
    const DemoShop::Summary s = DemoShop::fill(dm, o);
    std::printf("\ndemo shop made: %d styles, %d variants, %d partners, %lld bills, %lld lines in %.1f s\n", s.styles,
        s.variants, s.partners, qlonglong(s.bills), qlonglong(s.lines), s.milliseconds / 1000.0);
}

// Variants of the demo as (code, colour, size, barcode), in a fixed order.
struct VariantKey
{
    QString code, color, size, barcode;
};

// Returns the first count variants ordered by style code and SH, or fewer when the table is
// smaller. The loop stops fetching once count is reached.
QList<VariantKey> variants(Tdm &dm, int count)
{
    QList<VariantKey> out;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpCode, SpColor, SpSize, SpSn FROM ZlSpInfo_2 ORDER BY SpCode, SH"));
    while (q.next() && out.size() < count)
        out << VariantKey { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString() };
    return out;
}

// Every line is 3 at 50 with JK 1, so each line's money is 150. The bare UPSERT and INSERT
// statements below bind those same figures.
Bill bigBill(BillKind kind, const QList<VariantKey> &keys, int ckId)
{
    Bill b(kind);
    b.header.billCode = QStringLiteral("new");
    b.header.dDate = QDate::currentDate();
    b.header.man = QStringLiteral("测试");
    b.header.unitCode = QStringLiteral("K00001");
    b.header.theUnit = QStringLiteral("测试供应商");
    b.header.ckId = ckId;
    b.header.ckName = QStringLiteral("总仓");
    // ensureRows makes lines[i] exist for every key before the loop writes to it.
    b.ensureRows(int(keys.size()));
    for (int i = 0; i < keys.size(); ++i) {
        BillLine &l = b.lines[i];
        l.spCode = keys.at(i).code;
        l.spName = QStringLiteral("商品");
        l.spColor = keys.at(i).color;
        l.spSize = keys.at(i).size;
        l.spQty = Money(3);
        l.spPrice = Money(50);
        l.jk = Money(1);
        l.qtyBlank = l.priceBlank = l.jkBlank = false;
    }
    b.recalc();
    return b;
}

// The range is half open: the end bound is the day after to, so every time on the last day is
// included.
ListQuery salesList(const QDate &from, const QDate &to)
{
    ListQuery q;
    q.select = QStringLiteral("SELECT * FROM SXCH");
    q.own.andWhere(QStringLiteral("dDate >= ? AND dDate < ?"), { from, to.addDays(1) });
    return q;
}

// One column for each column of SXCH, with the caption equal to the field name.
GridColumns salesColumns(const QSqlDatabase &db)
{
    GridColumns c;
    const QSqlRecord r = db.record(QStringLiteral("SXCH"));
    for (int i = 0; i < r.count(); ++i)
        c << GridColumn(r.fieldName(i), r.fieldName(i));
    return c;
}

// The first screen of bills of a period read bare: money exact as the list must read it,
// or as doubles; the whole result asked for, or only a screen's worth (LIMIT).
void bareList(const QSqlDatabase &db, const QDate &from, const QDate &to, bool exactMoney = true, bool limit = false)
{
    // Reads at most FirstChunk rows in every case. limit only decides whether the server is told
    // to stop there too.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // HighPrecision keeps numeric values exact instead of converting them to double.
    if (exactMoney)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    check(q, q.prepare(QStringLiteral("SELECT * FROM SXCH WHERE dDate >= ? AND dDate < ? ORDER BY dDate")
        + (limit ? QStringLiteral(" LIMIT %1").arg(ListModel::FirstChunk) : QString())));
    q.addBindValue(Sql::bindable(from));
    q.addBindValue(Sql::bindable(to.addDays(1)));
    check(q, q.exec());
    const int columns = q.record().count();
    for (int r = 0; r < ListModel::FirstChunk && q.next(); ++r)
        for (int c = 0; c < columns; ++c)
            q.value(c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    const QString dir = options.dir;
    const QString pg = options.pg;
    // Creates DIR if it is missing, so demo.db can be made inside it.
    QDir().mkpath(dir);

    AppSettings settings;
    settings.appPath = dir + QLatin1Char('/');
    Tdm dm(settings);
    bool made = false;
    // made reports whether the demo was created during this call; only then is it filled.
    if (!Bench::connectDemo(dm, settings, options, true, &made))
        return 1;
    if (made)
        fillDemo(dm, options.scale);
    const QSqlDatabase db = dm.db();
    // The lowest warehouse ID serves as the warehouse for every bill and every UPSERT below.
    const int ck = dm.scalar(QStringLiteral("SELECT MIN(ID) FROM ZlCKInfo")).toInt();
    std::printf("\n%s, %lld bills of sales, %lld lines in all four kinds; median of %d runs\n",
        pg.isEmpty() ? "SQLite" : "PostgreSQL", qlonglong(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM SXCH")).toLongLong()),
        qlonglong(dm.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM CKJH_2) + (SELECT COUNT(*) FROM CKTH_2) + "
                                           "(SELECT COUNT(*) FROM SXCH_2) + (SELECT COUNT(*) FROM SXTH_2)"))
                      .toLongLong()),
        Runs);

    // 1. Audit of a 5,000-line purchase receipt vs the UPSERT of its rows.
    const QList<VariantKey> keys = variants(dm, 5000);
    // The 5,000-line bill is saved once. Every audit run then works on that same bill.
    Bill big = bigBill(BillKind::CKJH, keys, ck);
    const QString bigCode = BillStore::saveNew(dm, big, Operator);
    // The second lambda unaudits after each run, so every run starts from the same unaudited bill
    // and the same stock.
    const double auditOurs = timeIt([&] { Posting::audit(dm, BillKind::CKJH, bigCode, Operator); },
        [&] { Posting::unaudit(dm, BillKind::CKJH, bigCode, Operator); });
    // The bare counterpart: one UPSERT per variant that adds quantity and money to the warehouse's
    // stock row, with whole numbers bound.
    QSqlQuery upsert(db);
    check(upsert, upsert.prepare(QStringLiteral(
        "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES (?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (StockID, SpCode, SpColor, SpSize) DO UPDATE SET SpCount = StockInfo.SpCount + excluded.SpCount, "
        "SpCosQty = StockInfo.SpCosQty + excluded.SpCosQty, SpMoney = StockInfo.SpMoney + excluded.SpMoney")));
    // sign +1 adds the bill's stock and -1 takes it back out. Using -1 as the reset returns
    // StockInfo to its starting values. All 5,000 rows go in one transaction.
    const auto upsertAll = [&](int sign) {
        Transaction tr(db, dm.dialect());
        for (const VariantKey &k : keys) {
            upsert.bindValue(0, ck);
            upsert.bindValue(1, k.code);
            upsert.bindValue(2, k.color);
            upsert.bindValue(3, k.size);
            upsert.bindValue(4, 3 * sign);
            upsert.bindValue(5, 3 * sign);
            upsert.bindValue(6, 150 * sign);
            check(upsert, upsert.exec());
        }
        tr.commit();
    };
    const double auditBare = timeIt([&] { upsertAll(+1); }, [&] { upsertAll(-1); });
    // Where the audit's time goes: reading the stored lines into moves, and applying them.
    QList<StockMove> moves;
    // The stored lines are read into stock moves with sign +1, timed on their own apart from
    // applying them.
    const double movesOurs = timeIt([&] { moves = Posting::movesOf(dm, documentKind(BillKind::CKJH), bigCode, +1); });
    const double readBare = timeIt([&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        check(q, q.prepare(QStringLiteral("SELECT SH, SpCode, SpColor, SpSize, SpQty, SpMoney FROM CKJH_2 WHERE BillCode = ? ORDER BY SH")));
        q.addBindValue(bigCode);
        check(q, q.exec());
        while (q.next())
            for (int c = 0; c < 6; ++c)
                q.value(c);
    });
    // The negated copy undoes the applied moves after each timed run.
    QList<StockMove> backMoves = moves;
    for (StockMove &m : backMoves) {
        m.qty = -m.qty;
        m.cosQty = -m.cosQty;
        m.money = -m.money;
    }
    const auto applyAll = [&](const QList<StockMove> &list) {
        Transaction tr(db, dm.dialect());
        Posting::apply(dm, list);
        tr.commit();
    };
    // The same UPSERT as the posting routine writes it: exact decimal text bound, and
    // rounded to four places in the update.
    QSqlQuery rounded(db);
    // COALESCE lets a stock row whose amounts are NULL count as 0. Money::toSql supplies the bound
    // values.
    check(rounded, rounded.prepare(QStringLiteral(
        "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES (?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (StockID, SpCode, SpColor, SpSize) DO UPDATE SET "
        "SpCount = ROUND(COALESCE(StockInfo.SpCount, 0) + excluded.SpCount, 4), "
        "SpCosQty = ROUND(COALESCE(StockInfo.SpCosQty, 0) + excluded.SpCosQty, 4), "
        "SpMoney = ROUND(COALESCE(StockInfo.SpMoney, 0) + excluded.SpMoney, 4)")));
    const auto roundedAll = [&](int sign) {
        Transaction tr(db, dm.dialect());
        for (const VariantKey &k : keys) {
            rounded.bindValue(0, ck);
            rounded.bindValue(1, k.code);
            rounded.bindValue(2, k.color);
            rounded.bindValue(3, k.size);
            rounded.bindValue(4, Money(3 * sign).toSql());
            rounded.bindValue(5, Money(3 * sign).toSql());
            rounded.bindValue(6, Money(150 * sign).toSql());
            check(rounded, rounded.exec());
        }
        tr.commit();
    };
    // This must be measured before rounded is prepared again below, because roundedAll runs
    // whatever text rounded holds at that moment.
    const double roundedBare = timeIt([&] { roundedAll(+1); }, [&] { roundedAll(-1); });
    // The same rounding through whole ten-thousandths: SQLite's ROUND(x, 4) prints and
    // parses the number, ROUND(x) does not; the stored value is the same double.
    check(rounded, rounded.prepare(QStringLiteral(
        "INSERT INTO StockInfo (StockID, SpCode, SpColor, SpSize, SpCount, SpCosQty, SpMoney) VALUES (?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (StockID, SpCode, SpColor, SpSize) DO UPDATE SET "
        "SpCount = ROUND((COALESCE(StockInfo.SpCount, 0) + excluded.SpCount) * 10000) / 10000.0, "
        "SpCosQty = ROUND((COALESCE(StockInfo.SpCosQty, 0) + excluded.SpCosQty) * 10000) / 10000.0, "
        "SpMoney = ROUND((COALESCE(StockInfo.SpMoney, 0) + excluded.SpMoney) * 10000) / 10000.0")));
    // The same roundedAll lambda now runs the second text.
    const double unitsBare = timeIt([&] { roundedAll(+1); }, [&] { roundedAll(-1); });
    const double applyOurs = timeIt([&] { applyAll(moves); }, [&] { applyAll(backMoves); });
    // The delete is given the bill's current version, as read just before the call.
    BillStore::deleteBill(dm, BillKind::CKJH, bigCode, BillStore::version(dm, BillKind::CKJH, bigCode));

    // 2. A scanned barcode becomes a line of a sales issue (200 scans of different variants).
    const QList<VariantKey> scanned = variants(dm, 20000).mid(10000, 200);
    // Each run starts with an empty sales issue. The total time is divided by the 200 scans to
    // give the time per scan. A negative result from scanInto aborts the program.
    const double scanOurs = timeIt([&] {
        Bill bill(BillKind::SXCH);
        for (const VariantKey &k : scanned)
            if (BillLookup::scanInto(dm, bill, k.barcode) < 0)
                qFatal("scan of %s found no single variant", qPrintable(k.barcode));
    }) / scanned.size();
    // This prepares a new statement for every scan, as a one-off lookup would.
    const double scanBare = timeIt([&] {
        for (const VariantKey &k : scanned) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            check(q, q.prepare(QStringLiteral("SELECT a.SpCode, a.SpName, a.SpKg, a.SpDW, a.SpPrice, a.SpOutPrice, "
                                              "a.SpPosPrice, a.SpPinPai, a.SpState, b.SpColor, b.SpSize, b.SpSn "
                                              "FROM ZlSpInfo_2 b JOIN ZlSpInfo a ON a.SpCode = b.SpCode WHERE b.SpSn = ?")));
            q.addBindValue(k.barcode);
            check(q, q.exec());
            if (!q.next())
                qFatal("no variant %s", qPrintable(k.barcode));
            for (int c = 0; c < 12; ++c)
                q.value(c);
        }
    }) / scanned.size();
    // Prepared once and rebound for each barcode. finish releases the result before the next exec.
    QSqlQuery scanPrepared(db);
    scanPrepared.setForwardOnly(true);
    check(scanPrepared, scanPrepared.prepare(QStringLiteral(
        "SELECT a.SpCode, a.SpName, a.SpKg, a.SpDW, a.SpPrice, a.SpOutPrice, a.SpPosPrice, a.SpPinPai, a.SpState, "
        "b.SpColor, b.SpSize, b.SpSn FROM ZlSpInfo_2 b JOIN ZlSpInfo a ON a.SpCode = b.SpCode WHERE b.SpSn = ?")));
    const double scanBarePrepared = timeIt([&] {
        for (const VariantKey &k : scanned) {
            scanPrepared.bindValue(0, k.barcode);
            check(scanPrepared, scanPrepared.exec());
            if (!scanPrepared.next())
                qFatal("no variant %s", qPrintable(k.barcode));
            for (int c = 0; c < 12; ++c)
                scanPrepared.value(c);
            scanPrepared.finish();
        }
    }) / scanned.size();

    // 3. Save of a 50-line bill vs its 51 INSERTs in one transaction.
    const QList<VariantKey> fifty = keys.mid(0, 50);
    // Each run saves a new bill. Their codes are collected here so they can all be deleted
    // afterwards.
    QStringList saved;
    const double saveOurs = timeIt([&] {
        Bill b = bigBill(BillKind::SXCH, fifty, ck);
        saved << BillStore::saveNew(dm, b, Operator);
    });
    QSqlQuery head(db), line(db);
    check(head, head.prepare(QStringLiteral("INSERT INTO SXCH (BillCode, dDate, SXMan, UnitCode, TheUnit, CKid, CKName, "
                                            "BillMoney, BillQty, IsSH, OperMan, InputDate, LastDate) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    check(line, line.prepare(QStringLiteral("INSERT INTO SXCH_2 (BillCode, SH, SpCode, SpName, SpColor, SpSize, SpKg, "
                                            "SpDw, SpNote, SpQty, SpPrice, JK, JKPrice, SpMoney) "
                                            "VALUES (?, ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, ?, ?)")));
    // Gives each bare run its own BENCH-n bill code, so the runs never collide.
    int bareSerial = 0;
    const double saveBare = timeIt([&] {
        Transaction tr(db, dm.dialect());
        const QString code = QStringLiteral("BENCH-%1").arg(++bareSerial);
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // 7500 and 150 are the totals of 50 lines at qty 3 and money 150. The bill is stored with
        // IsSH false.
        const QVariantList hv { code, now, QStringLiteral("测试"), QStringLiteral("K00001"), QStringLiteral("客户"), ck,
            QStringLiteral("总仓"), QStringLiteral("7500"), QStringLiteral("150"), false, Operator, now, now };
        for (int i = 0; i < hv.size(); ++i)
            head.bindValue(i, hv.at(i));
        check(head, head.exec());
        for (int i = 0; i < fifty.size(); ++i) {
            // SH counts from 1. The values are qty 3, price 50, JK 1, JKPrice 50 and money 150, as
            // in bigBill. SpKg, SpDw and SpNote are written as empty literals in the statement.
            const QVariantList lv { code, i + 1, fifty.at(i).code, QStringLiteral("商品"), fifty.at(i).color,
                fifty.at(i).size, QStringLiteral("3"), QStringLiteral("50"), QStringLiteral("1"), QStringLiteral("50"),
                QStringLiteral("150") };
            for (int c = 0; c < lv.size(); ++c)
                line.bindValue(c, lv.at(c));
            check(line, line.exec());
        }
        tr.commit();
    });
    for (const QString &code : std::as_const(saved))
        BillStore::deleteBill(dm, BillKind::SXCH, code, BillStore::version(dm, BillKind::SXCH, code));
    {
        // The lines are deleted before their headers, in one transaction, to remove every bill the
        // bare save runs left behind.
        Transaction tr(db, dm.dialect());
        dm.exec(QStringLiteral("DELETE FROM SXCH_2 WHERE BillCode LIKE 'BENCH-%'"));
        dm.exec(QStringLiteral("DELETE FROM SXCH WHERE BillCode LIKE 'BENCH-%'"));
        tr.commit();
    }

    // 4. The sales issues list: first screen of one month and of all three years, beside
    // the bare query reading the same rows with exact money (as a list must read it).
    ListModel model;
    model.setColumns(salesColumns(db));
    model.setOrder({ QStringLiteral("dDate"), false });
    // From 2026-11-30, monthFrom is 2026-11-01. yearsFrom is 2023-11-30 plus one day, which is
    // 2023-12-01.
    const QDate monthFrom(DemoLastDay.year(), DemoLastDay.month(), 1);
    const QDate yearsFrom = DemoLastDay.addYears(-3).addDays(1);
    // Opens the list for from..DemoLastDay and reads the first screen's cells, as the grid would
    // show them.
    const auto listScreen = [&](const QDate &from) {
        model.open(db, salesList(from, DemoLastDay));
        const int rows = std::min(ListModel::FirstChunk, model.rowCount());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c), Qt::EditRole);
    };
    // Sub-millisecond work: more runs for a steady median.
    const int listRuns = 51;
    const double monthOurs = timeIt([&] { listScreen(monthFrom); }, {}, listRuns);
    const double monthBare = timeIt([&] { bareList(db, monthFrom, DemoLastDay); }, {}, listRuns);
    const double yearsOurs = timeIt([&] { listScreen(yearsFrom); }, {}, listRuns);
    const double yearsBare = timeIt([&] { bareList(db, yearsFrom, DemoLastDay); }, {}, listRuns);
    // These two are variants of the bare query: money read as doubles, and LIMIT sent to the
    // server. They show what each choice costs beside the exact reading.
    const double monthDoubles = timeIt([&] { bareList(db, monthFrom, DemoLastDay, false); }, {}, listRuns);
    const double yearsLimit = timeIt([&] { bareList(db, yearsFrom, DemoLastDay, true, true); }, {}, listRuns);
    QSqlQuery listPrepared(db);
    listPrepared.setForwardOnly(true);
    listPrepared.setNumericalPrecisionPolicy(QSql::HighPrecision);
    check(listPrepared, listPrepared.prepare(QStringLiteral("SELECT * FROM SXCH WHERE dDate >= ? AND dDate < ? ORDER BY dDate")));
    // The statement is prepared once and only rebound on each run. finish frees the result before
    // the next run executes it.
    const double monthPrepared = timeIt([&] {
        listPrepared.bindValue(0, Sql::bindable(monthFrom));
        listPrepared.bindValue(1, Sql::bindable(DemoLastDay.addDays(1)));
        check(listPrepared, listPrepared.exec());
        const int columns = listPrepared.record().count();
        for (int r = 0; r < ListModel::FirstChunk && listPrepared.next(); ++r)
            for (int c = 0; c < columns; ++c)
                listPrepared.value(c);
        listPrepared.finish();
    }, {}, listRuns);
    model.close();

    // 5. Generation of a 1% demo shop, in a file of its own.
    double demoSmall = 0;
    // Runs on SQLite only. Each of the 3 runs builds a new file d1.db, d2.db and so on inside a
    // temporary directory under DIR.
    if (pg.isEmpty()) {
        QTemporaryDir tmp(dir + QStringLiteral("/gen-XXXXXX"));
        int serial = 0;
        demoSmall = timeIt([&] {
            const QString file = tmp.path() + QStringLiteral("/d%1.db").arg(++serial);
            AccountSetBuilder::createSqliteAccountSet(file);
            AppSettings s2;
            s2.appPath = tmp.path() + QLatin1Char('/');
            Tdm small(s2);
            small.connectTo(ConnectionTarget::sqlite(file));
            DemoShop::Options o;
            o.scale = 0.01;
            o.lastDay = DemoLastDay;
            DemoShop::fill(small, o);
        }, {}, 3);
    }

    std::printf("\n");
    report("audit of a 5,000-line bill vs UPSERT of rows", auditOurs, auditBare, 1.5);
    report("  of which reading the lines (movesOf)", movesOurs, readBare);
    // Applying the moves is set beside the bare UPSERT loop, since both only change stock.
    report("  of which posting the moves (apply)", applyOurs, auditBare);
    report("  posting's own UPSERT text, bare loop", roundedBare, auditBare);
    report("  same, rounded as ROUND(x * 10000) / 10000.0", unitsBare, auditBare);
    report("scan -> bill line (per scan) vs indexed lookup", scanOurs, scanBare, 2.0);
    report("  lookup statement prepared once", scanOurs, scanBarePrepared);
    report("save of a 50-line bill vs 51 INSERTs", saveOurs, saveBare);
    report("sales list, one month: first screen", monthOurs, monthBare, 1.5);
    report("sales list, three years: first screen", yearsOurs, yearsBare, 1.5);
    report("  one month, bare SQL reading money as doubles", monthOurs, monthDoubles);
    report("  three years, bare SQL with LIMIT (a screen)", yearsOurs, yearsLimit);
    report("  one month, bare statement prepared once", monthOurs, monthPrepared);
    // demoSmall stays 0 on PostgreSQL, so this line is skipped there.
    if (demoSmall > 0)
        std::printf("%-46s %9.1f ms   (1%% of the full demo)\n", "demo shop generation, scale 0.01", demoSmall);
    // The demo file's size is printed in MB, dividing its bytes by 1,048,576.
    if (pg.isEmpty())
        std::printf("demo file %s: %.1f MB\n", qPrintable(dir + QStringLiteral("/demo.db")),
            QFileInfo(dir + QStringLiteral("/demo.db")).size() / 1048576.0);
    return 0;
}
