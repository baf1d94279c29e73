// The counter at shop scale, on the demo shop: a scan into the register's ticket
// beside the bare indexed barcode lookup, the settlement of a 30-line ticket (store,
// post, receipt laid out) beside the raw SQL of the same writes, and a day of 2,000
// tickets settled in sequence, first hundred against last hundred.
//
//   bench_pos [DIR] [--pg HOST:PORT]
//
// On a scratch copy of the demo shop bench_documents makes (DIR/demo.db, default
// /tmp/ltsale-bench, or the database ltsale_bench_demo on a PostgreSQL server).

#include "appsettings.h"
#include "benchsupport.h"
#include "posreceipt.h"
#include "posstore.h"
#include "reporttemplates.h"
#include "sql.h"
#include "tdm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}

using Bench::report;
using Bench::timeIt;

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

namespace {
int run(Tdm &dm, const Bench::Options &options);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    const Bench::Options options = Bench::parse(app.arguments().mid(1));
    // Tickets are written: the runs work on a scratch copy of the demo shop.
    QTemporaryDir tmp;
    AppSettings settings;
    settings.appPath = tmp.path() + QLatin1Char('/');
    ReportTemplates::installMissing(settings);
    int status = 0;
    {
        Tdm dm(settings);
        if (!Bench::connectScratch(dm, settings, options, tmp.path()))
            return 1;
        status = run(dm, options);
    }
    Bench::dropScratch(settings, options);
    return status;
}

namespace {

int run(Tdm &dm, const Bench::Options &options)
{
    const int ck = dm.scalar(QStringLiteral("SELECT MIN(ID) FROM ZlCKInfo")).toInt();
    QStringList barcodes;
    QSqlQuery q = dm.exec(QStringLiteral("SELECT SpSn FROM ZlSpInfo_2 WHERE SpSn <> '' ORDER BY SpCode, SH"));
    while (q.next())
        barcodes << q.value(0).toString();
    std::printf("%s demo shop: %lld variants with a barcode\n", options.backend(), qlonglong(barcodes.size()));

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
    const QString bareSql = QStringLiteral("SELECT a.SpCode, a.SpName, a.SpPosPrice, b.SpColor, b.SpSize, b.SpSn FROM ZlSpInfo_2 b "
                                           "JOIN ZlSpInfo a ON a.SpCode = b.SpCode WHERE b.SpSn = ?");
    const double lookup = timeIt([&] {
        for (int i = 0; i < 100; ++i) {
            QSqlQuery bare(dm.db());
            bare.prepare(bareSql);
            bare.addBindValue(barcodes.at((next++ * 37) % barcodes.size()));
            bare.exec();
            while (bare.next())
                bare.value(0);
        }
    }) / 100;
    QSqlQuery prepared(dm.db());
    prepared.prepare(bareSql);
    const double lookupPrepared = timeIt([&] {
        for (int i = 0; i < 100; ++i) {
            prepared.bindValue(0, barcodes.at((next++ * 37) % barcodes.size()));
            prepared.exec();
            while (prepared.next())
                prepared.value(0);
        }
    }) / 100;
    report("scan into the ticket (per scan)", scan, lookup, 2.0);
    report("  lookup statement prepared once", scan, lookupPrepared);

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

} // namespace
