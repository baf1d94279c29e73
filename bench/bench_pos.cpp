// The counter at shop scale, on the demo shop: a scan into the register's ticket
// beside the bare indexed barcode lookup, the settlement of a 30-line ticket (store,
// post, receipt laid out) beside the raw SQL of the same writes, and a day of 2,000
// tickets settled in sequence, first hundred against last hundred.
//
//   bench_pos [DIR] [--scale F]
//
// DIR (default /tmp/ltsale-bench-pos) holds demo.db, made once and then reused.

#include "accountsetbuilder.h"
#include "appsettings.h"
#include "demoshop.h"
#include "posreceipt.h"
#include "posstore.h"
#include "reporttemplates.h"
#include "sql.h"
#include "tdm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

double timeIt(const std::function<void()> &work, int runs = 9)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    return median(ms);
}

void report(const char *what, double ours, double plain)
{
    std::printf("%-44s %9.3f ms   baseline %9.3f ms   ratio %.2f\n", what, ours, plain, ours / plain);
    std::fflush(stdout);
}

PosTicket ticketOf(Tdm &dm, const QStringList &barcodes, int ck)
{
    PosTicket t;
    t.billCode = QStringLiteral("new");
    t.cashier = QStringLiteral("收银");
    t.ckId = ck;
    t.ckName = QStringLiteral("总仓");
    for (const QString &b : barcodes)
        t.addGoods(PosStore::lookup(dm, b).first());
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    double scale = 0.1;
    if (const qsizetype i = args.indexOf(QStringLiteral("--scale")); i >= 0 && i + 1 < args.size()) {
        scale = args.at(i + 1).toDouble();
        args.remove(i, 2);
    }
    const QString dir = args.value(0, QStringLiteral("/tmp/ltsale-bench-pos"));
    QDir().mkpath(dir);
    AppSettings settings;
    settings.appPath = dir + QLatin1Char('/');
    ReportTemplates::installMissing(settings);
    Tdm dm(settings);
    const QString file = dir + QStringLiteral("/demo.db");
    const bool made = !QFile::exists(file);
    if (made)
        AccountSetBuilder::createSqliteAccountSet(file);
    dm.connectTo(ConnectionTarget::sqlite(file));
    if (made) {
        DemoShop::Options o;
        o.scale = scale;
        o.lastDay = QDate(2026, 11, 30);
        DemoShop::fill(dm, o);
    }
    const int ck = dm.scalar(QStringLiteral("SELECT MIN(ID) FROM ZlCKInfo")).toInt();
    QStringList barcodes;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpSn FROM ZlSpInfo_2 WHERE SpSn <> '' ORDER BY SpCode, SH"));
    while (q.next())
        barcodes << q.value(0).toString();
    std::printf("SQLite demo shop: %lld variants with a barcode\n", qlonglong(barcodes.size()));

    // Scan: the register's lookup and line, against the bare indexed lookup.
    // Ten tickets of ten scans per run: a counter's ticket, not one of hundreds of lines.
    int next = 0;
    const double scan = timeIt([&] {
        for (int t = 0; t < 10; ++t) {
            PosTicket scanning = ticketOf(dm, {}, ck);
            for (int i = 0; i < 10; ++i)
                scanning.addGoods(PosStore::lookup(dm, barcodes.at((next++ * 37) % barcodes.size())).first());
        }
    }) / 100;
    QSqlQuery bare(dm.db());
    bare.prepare(QStringLiteral("SELECT a.SpCode, a.SpName, a.SpPosPrice, b.SpColor, b.SpSize, b.SpSn FROM ZlSpInfo_2 b "
                                "JOIN ZlSpInfo a ON a.SpCode = b.SpCode WHERE b.SpSn = ?"));
    const double lookup = timeIt([&] {
        for (int i = 0; i < 100; ++i) {
            bare.bindValue(0, barcodes.at((next++ * 37) % barcodes.size()));
            bare.exec();
            while (bare.next())
                bare.value(0);
        }
    }) / 100;
    report("scan into the ticket (per scan)", scan, lookup);

    // A 30-line ticket settled: store, post and the receipt laid out.
    const QStringList thirty = barcodes.mid(0, 30);
    const double settle = timeIt([&] {
        PosTicket t = ticketOf(dm, thirty, ck);
        const QString code = PosStore::save(dm, t, true, t.total(), QStringLiteral("bench"));
        PosReceipt::prepare(dm, code);
    });
    const PosTicket sample = ticketOf(dm, thirty, ck);
    int raw = 0;
    const double rawSql = timeIt([&] {
        Transaction tr(dm.db(), dm.dialect());
        const QString code = QStringLiteral("RAW%1").arg(++raw);
        Sql::exec(dm.db(), QStringLiteral("INSERT INTO SXPOS (BillCode, dDate, IsSH, CKid, BillYsMoney) VALUES (?, ?, ?, ?, ?)"),
            {code, QDate::currentDate(), true, ck, sample.total().toSql()});
        for (const PosLine &l : sample.lines) {
            Sql::exec(dm.db(), QStringLiteral("INSERT INTO SXPOS_2 (BillCode, SpCode, SpColor, SpSize, SpQty, SpMoney) VALUES (?, ?, ?, ?, ?, ?)"),
                {code, l.spCode, l.spColor, l.spSize, l.qty.toSql(), l.amount.toSql()});
            Sql::exec(dm.db(), QStringLiteral("UPDATE StockInfo SET SpCount = SpCount - ? WHERE StockID = ? AND SpCode = ? AND SpColor = ? AND SpSize = ?"),
                {l.qty.toSql(), ck, l.spCode, l.spColor, l.spSize});
        }
        tr.commit();
    });
    report("settle a 30-line ticket (with receipt)", settle, rawSql);

    // A day of 2,000 tickets of 3 lines: the last hundred as fast as the first.
    QList<double> per;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer t;
        t.start();
        PosTicket tk = ticketOf(dm, {barcodes.at((i * 7) % barcodes.size()), barcodes.at((i * 11 + 3) % barcodes.size()),
                                     barcodes.at((i * 13 + 5) % barcodes.size())}, ck);
        PosStore::save(dm, tk, true, tk.total(), QStringLiteral("bench"));
        per << t.nsecsElapsed() / 1e6;
    }
    report("2,000 tickets: last 100 vs first 100 (median)", median(per.mid(1900)), median(per.mid(0, 100)));
    return 0;
}
