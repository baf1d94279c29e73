// Goods at shop scale: 100,000 styles × 12 variants in a SQLite account set. Measures
// what a user waits for (opening the goods list, a keyword search in the goods
// picker, a barcode lookup of document entry), each beside the bare SQL a developer
// would write for it on the same file, and prints the ratios.
//
//   bench_goods [DIR]   (default /tmp/ltsale-bench; the filled file is reused)

#include "accountsetbuilder.h"
#include "appsettings.h"
#include "benchsupport.h"
#include "listmodel.h"
#include "ltgrid.h"
#include "pickers.h"
#include "sql.h"
#include "tdm.h"
#include "tfrmzlsp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Styles = 100000;
// What a list reads when it opens: a tall screen of rows.
constexpr int ScreenRows = ListModel::FirstChunk;
constexpr int Runs = 15;

const char *const Colors[] = { "红色", "黄色", "蓝色", "黑色" };
const char *const ColorCodes[] = { "01", "02", "03", "04" };
const char *const Sizes[] = { "S", "M", "L" };
const char *const Words[] = { "纯棉", "修身", "休闲", "衬衫", "长裤", "外套", "针织", "短袖", "连衣裙", "牛仔" };

QString styleCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

void fill(Tdm &dm)
{
    const int have = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ZlSpInfo")).toInt();
    if (have == Styles)
        return;
    std::printf("filling %d styles × 12 variants ...\n", Styles);
    std::fflush(stdout);
    Transaction t(dm.db(), dm.dialect());
    for (int c = 1; c <= 20; ++c)
        dm.exec(QStringLiteral("INSERT INTO ZlSpClass (ParentID, ClassName) VALUES (0, ?)"), { QStringLiteral("类%1").arg(c) });
    QSqlQuery style(dm.db());
    style.prepare(QStringLiteral("INSERT INTO ZlSpInfo (SpCode, IMCode, SpName, SpDw, SpPrice, SpOutPrice, SpPosPrice, "
                                 "SpState, SpSnKj, ClassID, InputDate, LastModDate, OperMan, SpSN, SpKg) "
                                 "VALUES (?, ?, ?, '件', '50', '80', '120', ?, '款号款式+颜色+尺码', ?, "
                                 "'2026-01-01 00:00:00', '2026-01-01 00:00:00', 'admin', '', '')"));
    QSqlQuery variant(dm.db());
    variant.prepare(QStringLiteral("INSERT INTO ZlSpInfo_2 (SpCode, SH, MyCode, SpColor, SpSize, SpSn, SpHi, SpLow, "
                                   "ColorCode, SizeCode) VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"));
    for (int i = 0; i < Styles; ++i) {
        const QString code = styleCode(i);
        const QString name = QString::fromUtf8(Words[i % 10]) + QString::fromUtf8(Words[(i / 10) % 10])
            + QString::number(i % 997);
        style.addBindValue(code);
        style.addBindValue(QStringLiteral("X"));
        style.addBindValue(name);
        style.addBindValue(i % 10 == 0 ? QStringLiteral("停用") : QStringLiteral("启用"));
        style.addBindValue(1 + i % 20);
        if (!style.exec())
            qFatal("%s", qPrintable(style.lastError().text()));
        int sh = 0;
        for (int c = 0; c < 4; ++c) {
            for (int s = 0; s < 3; ++s) {
                const QString my = QString::fromLatin1(ColorCodes[c]) + QString::fromLatin1(Sizes[s]);
                variant.addBindValue(code);
                variant.addBindValue(++sh);
                variant.addBindValue(my);
                variant.addBindValue(QString::fromUtf8(Colors[c]));
                variant.addBindValue(QString::fromLatin1(Sizes[s]));
                variant.addBindValue(code + my);
                variant.addBindValue(QString::fromLatin1(ColorCodes[c]));
                variant.addBindValue(QString::fromLatin1(Sizes[s]));
                if (!variant.exec())
                    qFatal("%s", qPrintable(variant.lastError().text()));
            }
        }
    }
    t.commit();
    Sql::run(dm.db(), QStringLiteral("ANALYZE"));
}

// Median of the runs, in milliseconds.
double timeIt(const std::function<void()> &work)
{
    return Bench::timeIt(work, {}, Runs);
}

// The bare query: run it and read the first screen of rows, every column.
// With `asText`, each value is turned into the text a grid cell shows.
void bare(const QSqlDatabase &db, const QString &sql, int rows = ScreenRows, bool asText = false)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    const int columns = q.record().count();
    for (int r = 0; r < rows && q.next(); ++r)
        for (int c = 0; c < columns; ++c)
            asText ? void(q.value(c).toString()) : void(q.value(c));
}

// A list model as the grids hold it: open, then the first screen's cells, as read
// (EditRole) or as shown with the display masks (DisplayRole).
void listScreen(const QSqlDatabase &db, ListModel &model, const ListQuery &query, int role = Qt::EditRole)
{
    model.open(db, query);
    const int rows = std::min(ScreenRows, model.rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.data(model.index(r, c), role);
}

void report(const char *what, double ours, double plain)
{
    std::printf("%-44s %9.2f ms   bare SQL %9.2f ms   ratio %.2f\n", what, ours, plain, ours / plain);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/ltsale-bench");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/goods.db");
    if (!QFile::exists(file))
        AccountSetBuilder::createSqliteAccountSet(file);

    AppSettings settings;
    settings.appPath = dir + QLatin1Char('/');
    Tdm dm(settings);
    dm.connectTo(ConnectionTarget::sqlite(file));
    fill(dm);
    const QSqlDatabase db = dm.db();

    // 1. The goods list as its page opens it (every style, in code order).
    TfrmZlSp page(dm);
    ListModel listModel;
    listModel.setColumns(page.grid()->declaredColumns());
    listModel.setOrder({ QStringLiteral("SpCode"), false });
    const ListQuery listQuery { page.listQuery().select, {}, {}, {} };
    const double listOurs = timeIt([&] { listScreen(db, listModel, listQuery); });
    const double listBare = timeIt([&] { bare(db, QStringLiteral("SELECT * FROM ZlSpInfo ORDER BY SpCode")); });
    const double listShownOurs = timeIt([&] { listScreen(db, listModel, listQuery, Qt::DisplayRole); });
    const double listShownBare
        = timeIt([&] { bare(db, QStringLiteral("SELECT * FROM ZlSpInfo ORDER BY SpCode"), ScreenRows, true); });

    // 2. A keyword search of the goods picker: styles in use whose name holds the word.
    ListModel pickModel;
    pickModel.setColumns({ { QStringLiteral("SpCode"), QStringLiteral("款号款式") } });
    const SearchCondition keyword
        = Pickers::keywordCondition(dm.dialect(), Pickers::Kind::Goods, QStringLiteral("商品名称"), QStringLiteral("衬衫996"));
    ListQuery pickQuery { Pickers::baseSelect(Pickers::Kind::Goods), {}, keyword.condition, {} };
    const double pickOurs = timeIt([&] { listScreen(db, pickModel, pickQuery); });
    const double pickBare = timeIt([&] {
        bare(db, QStringLiteral("SELECT * FROM ZlSpInfo WHERE SpState='启用' AND SpName LIKE '%衬衫996%'"));
    });

    // 3. A scanned barcode in document entry.
    const QString scanned = styleCode(76543) + QStringLiteral("03M");
    int found = 0;
    const double scanOurs = timeIt([&] { found = int(Pickers::findGoods(dm, scanned, Pickers::GoodsLookup::Barcode).size()); });
    const double scanBare = timeIt([&] {
        bare(db,
            QStringLiteral("SELECT a.SpCode, a.SpName, a.SpKg, a.SpDW, a.SpPrice, a.SpOutPrice, a.SpPosPrice, a.SpPinPai, "
                           "a.SpState, b.SpColor, b.SpSize, b.SpSn FROM ZlSpInfo a LEFT JOIN ZlSpInfo_2 b "
                           "ON a.SpCode = b.SpCode WHERE b.SpSN LIKE '%")
                + scanned + QStringLiteral("%'"),
            1000);
    });
    if (found != 1)
        qFatal("barcode lookup found %d rows", found);

    std::printf("\n%d styles, %d variants, median of %d runs\n", Styles, Styles * 12, Runs);
    report("goods list: open + first screen", listOurs, listBare);
    report("goods list: first screen as shown (text)", listShownOurs, listShownBare);
    report("goods picker: keyword search", pickOurs, pickBare);
    report("document entry: barcode lookup", scanOurs, scanBare);
    return 0;
}
