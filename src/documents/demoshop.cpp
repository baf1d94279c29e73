/*
 * Fills a shop database with a repeatable demo business: catalogues, styles with their variants,
 * partners, employees and warehouses, then a span of audited purchase and sale bills. fill derives
 * the counts from options.scale and seeds one Dice, so the same options give the same data. It
 * runs makeGoods and makePartners in their own transactions, then spreads the bill count over the
 * days by dayWeight and hands each day to BillMaker. BillMaker tracks stock per warehouse and
 * variant in memory, so sales and returns only take goods it bought. It stores each bill through
 * saveNew or a BulkWriter, then audits it.
 */
#include "demoshop.h"

#include "billstore.h"
#include "catalogues.h"
#include "goods.h"
#include "partners.h"
#include "pinyincodes.h"
#include "posting.h"
#include "tdm.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace DemoShop {

namespace {

// Turns the UTF-8 literals of the tables below into QString.
QString u(const char *text) { return QString::fromUtf8(text); }

// --- What the shop sells -------------------------------------------------------

struct Item
{
    const char *name;
    const char *season;
    const char *unit;
    // A style's purchase price is drawn between these two values, both included, in whole yuan.
    int lowPrice, highPrice; // purchase price range in yuan
    // Kids items take the kid size list, size codes from 11 upward and the brand at Brands index
    // 4.
    bool kids;
};

struct ClassDef
{
    const char *name;
    // Each style code of this class is this prefix plus a five-digit counter kept per prefix, e.g.
    // M00001.
    const char *codePrefix;
    QList<Item> items;
};

const QList<ClassDef> &classes()
{
    static const QList<ClassDef> c = {
        { "男装", "M",
            { { "短袖T恤", "夏季", "件", 25, 69, false }, { "长袖衬衫", "春季", "件", 45, 119, false },
                { "休闲夹克", "秋季", "件", 89, 239, false }, { "西裤", "四季", "条", 59, 159, false },
                { "牛仔裤", "四季", "条", 49, 139, false }, { "羽绒服", "冬季", "件", 159, 429, false },
                { "卫衣", "秋季", "件", 49, 129, false }, { "POLO衫", "夏季", "件", 39, 99, false } } },
        { "女装", "W",
            { { "连衣裙", "夏季", "件", 49, 199, false }, { "半身裙", "夏季", "条", 35, 119, false },
                { "针织开衫", "秋季", "件", 45, 149, false }, { "风衣", "春季", "件", 119, 329, false },
                { "打底裤", "秋季", "条", 19, 59, false }, { "羽绒服", "冬季", "件", 169, 459, false },
                { "雪纺衫", "夏季", "件", 29, 89, false }, { "毛呢大衣", "冬季", "件", 199, 499, false } } },
        { "童装", "C",
            { { "童T恤", "夏季", "件", 15, 45, true }, { "童裤", "四季", "条", 19, 59, true },
                { "童外套", "冬季", "件", 59, 169, true }, { "童套装", "四季", "套", 39, 119, true } } },
    };
    return c;
}

const char *const Adjectives[] = { "修身", "宽松", "简约", "韩版", "复古", "休闲", "商务", "潮流", "百搭", "加厚",
    "轻薄", "印花", "条纹", "纯色", "刺绣", "拼接" };
const char *const Materials[] = { "纯棉", "真丝", "羊毛", "亚麻", "涤纶", "莫代尔", "针织", "灯芯绒", "天丝", "羊绒" };
const char *const Brands[] = { "森雅", "北极狐", "城市行者", "花语间", "小童趣", "简木", "海风", "锦绣年华" };
const char *const Seasons[] = { "春季", "夏季", "秋季", "冬季", "四季" };
const char *const Units[] = { "件", "条", "套", "双" };

struct Colour
{
    const char *name;
    const char *code;
};
const Colour Colours[] = { { "黑色", "01" }, { "白色", "02" }, { "红色", "03" }, { "藏青", "04" }, { "灰色", "05" },
    { "卡其", "06" }, { "米白", "07" }, { "酒红", "08" }, { "浅蓝", "09" }, { "墨绿", "10" }, { "粉色", "11" },
    { "驼色", "12" } };
// Each style gets 6 of the 12 colours in all 8 sizes, 48 variants in all. They are stored in a row
// from Style::firstVariant, colour by colour: colour slot c, size z is at firstVariant + c * 8 +
// z.
constexpr int ColoursPerStyle = 6;
constexpr int SizesPerStyle = 8;
constexpr int VariantsPerStyle = ColoursPerStyle * SizesPerStyle;
const char *const AdultSizes[] = { "S", "M", "L", "XL", "2XL", "3XL", "4XL", "5XL" };
// Both lists, like SizeCurve, hold exactly SizesPerStyle entries, indexed by size 0..7.
const char *const KidSizes[] = { "90", "100", "110", "120", "130", "140", "150", "160" };
// How a purchase spreads over the sizes: the middle sizes sell most.
const int SizeCurve[] = { 2, 4, 5, 5, 4, 3, 2, 1 };

const char *const Cities[] = { "广州", "杭州", "深圳", "泉州", "石狮", "常熟", "虎门", "湖州", "宁波", "温州", "青岛",
    "东莞", "武汉", "成都", "郑州", "沈阳", "西安", "长沙", "南昌", "合肥" };
const char *const FirmWords[] = { "锦华", "恒丰", "美佳", "新时代", "盛达", "华美", "金鹰", "宏图", "凯旋", "雅韵",
    "天虹", "鑫源", "永盛", "万利", "嘉禾", "佳丽", "银河", "富润", "汇通", "明珠" };
const char *const ShopWords[] = { "时尚", "衣橱", "丽人", "潮人", "童心", "靓装", "优品", "衣恋", "尚品", "名媛",
    "阳光", "快乐", "都市", "星光", "悦己", "美衣", "布衣", "衣家", "印象", "风尚" };
const char *const Surnames[] = { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
    "胡", "郭", "何", "林", "高", "罗" };
const char *const GivenNames[] = { "伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳",
    "杰", "娟", "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "晓燕" };
const char *const Streets[] = { "人民路", "解放路", "中山路", "建设路", "新华街", "和平路", "胜利街", "光明路" };
const char *const Notes[] = { "现结", "月结", "急件", "老客户", "送货上门", "自提" };

// --- Deterministic choices ----------------------------------------------------

class Dice
{
public:
    // One mt19937 drives every random choice in fill. A seed gives the same shop only when the
    // calls happen in the same order.
    explicit Dice(quint32 seed) : m_rng(seed) {}
    // 0 .. n-1
    int below(int n) { return n <= 1 ? 0 : int(m_rng() % quint32(n)); }
    // Both ends are included: between(1, 3) yields 1, 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // Small values more often: a few partners do most of the business.
    int skewed(int n)
    {
        // x lies in [0, 1), and squaring pushes it toward 0. With n = 10 the result is 0 whenever
        // x < 0.316, about a third of draws, while index 9 needs x ≥ 0.949.
        const double x = double(m_rng()) / 4294967296.0;
        return std::min(n - 1, int(x * x * n));
    }

private:
    std::mt19937 m_rng;
};

// Element count of a C array as an int, for use as a Dice argument.
template<typename T, size_t N>
constexpr int count(const T (&)[N])
{
    return int(N);
}

// --- The generated master data --------------------------------------------------

struct Style
{
    QString code, name, unit, season;
    Money price, outPrice;
    // Index in Shop::variants of this style's first variant; its 48 variants follow it.
    int firstVariant = 0;
    bool kids = false;
    // Kept in ascending order, so the style's colour slot c is its c-th lowest palette index.
    QList<int> colours; // indexes into Colours
};

struct Variant
{
    int style;
    QString colour, size;
};

struct Partner
{
    QString code, name, man, phone, addr;
    Money discount;
};

struct Shop
{
    QList<Style> styles;
    QList<Variant> variants;
    // stylesOfSeason[i] lists the indexes of styles whose season is Seasons[i]. Index 4 holds the
    // all-season styles that styleFor falls back on.
    QList<QList<int>> stylesOfSeason; // by Seasons index
    QList<Partner> suppliers, customers;
    QStringList employees;
    // warehouseIds and warehouseNames run in parallel. BillMaker picks a warehouse by its
    // position, 0..2, in both.
    QList<int> warehouseIds;
    QStringList warehouseNames;
};

QString phone(Dice &d)
{
    // An 11-digit number: a 1, then one digit from 3 to 8, then nine digits.
    return QStringLiteral("1%1%2").arg(3 + d.below(6)).arg(d.between(100000000, 999999999));
}

QString personName(Dice &d)
{
    return u(Surnames[d.below(count(Surnames))]) + u(GivenNames[d.below(count(GivenNames))]);
}

// One row per value. The table and column are pasted into the SQL text, and the value is bound.
void addList(Tdm &dm, const QString &table, const QString &column, const QStringList &values)
{
    for (const QString &v : values)
        dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), { v });
}

int addClass(Tdm &dm, const QString &table, int parent, const QString &name)
{
    // RETURNING hands back the new MainID, which becomes a child class's ParentID or a record's
    // ClassID. The result is 0 when no row comes back.
    QSqlQuery q = dm.exec(QStringLiteral("INSERT INTO %1 (ParentID, ClassName) VALUES (?, ?) RETURNING MainID").arg(table),
        { parent, name });
    return q.next() ? q.value(0).toInt() : 0;
}

Money roundedPrice(double yuan)
{
    // Shops like prices ending in 8 or 9.
    const int whole = std::max(9, int(std::lround(yuan / 10.0)) * 10 - 1);
    return Money(whole);
}

void makeGoods(Tdm &dm, Shop &shop, Dice &d, int styleCount, const QDateTime &now,
    const std::function<void(int)> &progress)
{
    // All catalogue, class and goods inserts share this transaction and are committed together at
    // the end.
    Transaction tr(dm.db(), dm.dialect());
    for (const Colour &c : Colours) {
        Catalogues::insert(dm, Catalogues::color(),
            { { QStringLiteral("ColorCode"), u(c.code) }, { QStringLiteral("SpColor"), u(c.name) },
                { QStringLiteral("ColorValue"), QString() } });
    }
    for (int i = 0; i < SizesPerStyle; ++i) {
        Catalogues::insert(dm, Catalogues::size(),
            { { QStringLiteral("SizeCode"), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) },
                { QStringLiteral("SizeName"), u(AdultSizes[i]) } });
    }
    // Kid sizes get codes 11..18, after the adult codes 01..08, matching the sizeCode that kids
    // variants use below.
    for (int i = 0; i < SizesPerStyle; ++i) {
        Catalogues::insert(dm, Catalogues::size(),
            { { QStringLiteral("SizeCode"), QStringLiteral("%1").arg(i + 11, 2, 10, QLatin1Char('0')) },
                { QStringLiteral("SizeName"), u(KidSizes[i]) } });
    }
    QStringList list;
    for (const char *b : Brands)
        list << u(b);
    addList(dm, QStringLiteral("ZlSpPinPai"), QStringLiteral("SpPinPai"), list);
    list.clear();
    for (const char *s : Seasons)
        list << u(s);
    addList(dm, QStringLiteral("ZlJZ"), QStringLiteral("JZ"), list);
    list.clear();
    for (const char *s : Units)
        list << u(s);
    addList(dm, QStringLiteral("ZlDW"), QStringLiteral("DW"), list);

    // Classes: 男装 / 女装 / 童装, each with its items.
    struct Slot
    {
        int classId;
        const ClassDef *group;
        const Item *item;
    };
    // One slot per item class. Each style picks a slot uniformly, so each item is equally likely
    // whatever the size of its class.
    QList<Slot> shelf;
    for (const ClassDef &c : classes()) {
        const int top = addClass(dm, QStringLiteral("ZlSpClass"), 0, u(c.name));
        for (const Item &item : c.items)
            shelf << Slot { addClass(dm, QStringLiteral("ZlSpClass"), top, u(item.name)), &c, &item };
    }

    shop.stylesOfSeason = QList<QList<int>>(count(Seasons));
    QHash<QString, int> perPrefix;
    for (int s = 0; s < styleCount; ++s) {
        const Slot &slot = shelf.at(d.below(int(shelf.size())));
        Style st;
        // perPrefix counts styles per class prefix, so M, W and C codes each run from 00001 on
        // their own.
        st.code = QStringLiteral("%1%2").arg(u(slot.group->codePrefix)).arg(++perPrefix[u(slot.group->codePrefix)], 5, 10,
            QLatin1Char('0'));
        st.name = u(Adjectives[d.below(count(Adjectives))]) + u(Materials[d.below(count(Materials))]) + u(slot.item->name);
        st.unit = u(slot.item->unit);
        st.season = u(slot.item->season);
        st.kids = slot.item->kids;
        st.price = Money(d.between(slot.item->lowPrice, slot.item->highPrice));
        // The sale price is 1.5 to 2.09 times the purchase price, then rounded. A purchase price
        // of 100 with below(60) = 20 gives 170, stored as 169.
        st.outPrice = roundedPrice(st.price.toDouble() * (1.5 + d.below(60) / 100.0));
        st.firstVariant = int(shop.variants.size());
        // Six of the twelve colours, in palette order.
        QList<int> palette;
        for (int c = 0; c < count(Colours); ++c)
            palette << c;
        // A partial Fisher–Yates shuffle: the first six slots receive six different colours out of
        // the twelve.
        for (int c = 0; c < ColoursPerStyle; ++c)
            std::swap(palette[c], palette[c + d.below(count(Colours) - c)]);
        st.colours = palette.mid(0, ColoursPerStyle);
        // Sorting restores palette order, which fixes each variant's colour slot for the index
        // arithmetic in purchase.
        std::sort(st.colours.begin(), st.colours.end());

        Goods::Style g;
        g.code = st.code;
        g.name = st.name;
        g.imCode = PinyinCodes::of(st.name);
        g.unit = st.unit;
        g.state = QStringLiteral("启用");
        g.rule = Goods::ruleText(Goods::BarcodeRule::None);
        g.season = st.season;
        // Kids styles always take Brands[4]; other styles take a random brand.
        g.brand = u(Brands[st.kids ? 4 : d.below(count(Brands))]);
        g.price = st.price;
        g.outPrice = st.outPrice;
        // The POS price is outPrice times 1.4, rounded the same way.
        g.posPrice = roundedPrice(st.outPrice.toDouble() * 1.4);
        g.classId = slot.classId;
        g.operMan = operatorName();
        QList<Goods::VariantRow> rows;
        for (int c : std::as_const(st.colours)) {
            for (int z = 0; z < SizesPerStyle; ++z) {
                Goods::VariantRow r;
                r.color = u(Colours[c].name);
                r.colorCode = u(Colours[c].code);
                r.size = u(st.kids ? KidSizes[z] : AdultSizes[z]);
                // Adult codes run 01..08 and kids codes 11..18, matching the size catalogue
                // entries inserted above.
                r.sizeCode = QStringLiteral("%1").arg(z + (st.kids ? 11 : 1), 2, 10, QLatin1Char('0'));
                Goods::makeCodes(r, Goods::BarcodeRule::None, st.code);
                // Printed by the maker: 69 (China), then a running number.
                r.barcode = ean13(QStringLiteral("69%1").arg(qlonglong(shop.variants.size()) + 1, 10, 10, QLatin1Char('0')));
                r.hi = QStringLiteral("0");
                r.low = QStringLiteral("0");
                rows << r;
                shop.variants << Variant { s, r.color, r.size };
            }
        }
        Goods::insert(dm, g, rows, now);
        // Position of the style's season in Seasons. Every item's season is one of the five, so
        // the index is 0..4.
        const int season = int(std::find_if(std::begin(Seasons), std::end(Seasons),
                                   [&](const char *x) { return u(x) == st.season; })
            - std::begin(Seasons));
        shop.stylesOfSeason[season] << s;
        shop.styles << st;
        // Goods fill the first 2 percent of progress. With 2000 styles a report comes every 100
        // styles and shows 0 or 1.
        if (progress && s % 100 == 0)
            progress(2 * s / std::max(1, styleCount));
    }
    tr.commit();
}

void makePartners(Tdm &dm, Shop &shop, Dice &d, int partnerCount, const QDateTime &now)
{
    Transaction tr(dm.db(), dm.dialect());
    const int customersClass = addClass(dm, QStringLiteral("ZlCustomClass"), 0, QStringLiteral("客户"));
    const int wholesale = addClass(dm, QStringLiteral("ZlCustomClass"), customersClass, QStringLiteral("批发客户"));
    const int stores = addClass(dm, QStringLiteral("ZlCustomClass"), customersClass, QStringLiteral("加盟门店"));
    const int suppliersClass = addClass(dm, QStringLiteral("ZlCustomClass"), 0, QStringLiteral("供应商"));
    // The first fifth of the partners are suppliers, at least three. For example, 500 partners
    // give 100 suppliers and 400 customers.
    const int supplierCount = std::max(3, partnerCount / 5);
    const Money discounts[] = { Money::fromString(QStringLiteral("0.8")), Money::fromString(QStringLiteral("0.85")),
        Money::fromString(QStringLiteral("0.88")), Money::fromString(QStringLiteral("0.9")),
        Money::fromString(QStringLiteral("0.95")), Money(1) };
    for (int i = 0; i < partnerCount; ++i) {
        const bool supplier = i < supplierCount;
        Partner p;
        p.code = QStringLiteral("K%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Distinct names: the number picks one combination of the word lists.
        const int city = i % count(Cities);
        // city and word together give 20 × 20 = 400 distinct supplier names before any repeat.
        const int word = (i / count(Cities)) % count(FirmWords);
        if (supplier) {
            p.name = u(Cities[city]) + u(FirmWords[word]) + QStringLiteral("服饰有限公司");
            p.discount = Money(1);
        } else {
            // Customers are numbered from zero on their own. City, shop word and surname cycle at
            // 20, 400 and 8000 customers, and every third customer gets the other name ending.
            const int n = i - supplierCount;
            p.name = u(Cities[n % count(Cities)]) + u(ShopWords[(n / count(Cities)) % count(ShopWords)])
                + u(Surnames[(n / (count(Cities) * count(ShopWords))) % count(Surnames)])
                + (n % 3 == 0 ? QStringLiteral("记服装店") : QStringLiteral("服饰"));
            // Customers get one of six price factors from 0.8 to 1; suppliers always get 1.
            // choosePartner later prices the lines with it.
            p.discount = discounts[d.below(6)];
        }
        p.man = personName(d);
        p.phone = phone(d);
        p.addr = u(Cities[city]) + QStringLiteral("市") + u(Streets[d.below(count(Streets))])
            + QString::number(d.between(1, 300)) + QStringLiteral("号");
        const Partners::Values values { { QStringLiteral("CusName"), p.name }, { QStringLiteral("IMCode"), PinyinCodes::of(p.name) },
            { QStringLiteral("CusMan"), p.man }, { QStringLiteral("CusAddr"), p.addr },
            { QStringLiteral("CusPhone"), p.phone }, { QStringLiteral("CusEmail"), QString() },
            { QStringLiteral("CusUrl"), QString() }, { QStringLiteral("CusFax"), QString() },
            { QStringLiteral("CusNote"), QString() }, { QStringLiteral("CusBank"), QString() },
            { QStringLiteral("CusAccNo"), QString() }, { QStringLiteral("CusTaxNo"), QString() },
            { QStringLiteral("CusType"), supplier ? QStringLiteral("供应商") : QStringLiteral("客户") },
            { QStringLiteral("CusState"), QStringLiteral("启用") }, { QStringLiteral("InputDate"), Sql::bindable(now) },
            { QStringLiteral("LastModDate"), Sql::bindable(now) }, { QStringLiteral("OperMan"), operatorName() },
            { QStringLiteral("YsMoney"), Money().toSql() }, { QStringLiteral("YfMoney"), Money().toSql() },
            { QStringLiteral("CusPrice"), p.discount.toSql() },
            { QStringLiteral("ClassID"), supplier ? suppliersClass : (i % 4 == 0 ? stores : wholesale) } };
        // Suppliers and customers go to separate lists, so choosePartner can draw suppliers for
        // purchase kinds and customers for sale kinds.
        Partners::insert(dm, Partners::customer(), values, false, p.code);
        (supplier ? shop.suppliers : shop.customers) << p;
    }

    const int staff = addClass(dm, QStringLiteral("ZlEmployeeClass"), 0, QStringLiteral("业务部"));
    const int store = addClass(dm, QStringLiteral("ZlEmployeeClass"), 0, QStringLiteral("仓储部"));
    // Twelve employees, the first of them the default. The first eight are the ones header chooses
    // as a bill's man, and those at 8 and 9 run any added warehouses.
    for (int i = 0; i < 12; ++i) {
        QString name;
        // Names are drawn again until they are new, so employee names are unique.
        do
            name = personName(d);
        while (shop.employees.contains(name));
        const Partners::Values values { { QStringLiteral("EmpName"), name }, { QStringLiteral("IMCode"), PinyinCodes::of(name) },
            { QStringLiteral("EmpSex"), d.chance(50) ? QStringLiteral("男") : QStringLiteral("女") },
            { QStringLiteral("EmpPhone"), phone(d) }, { QStringLiteral("EmpAddr"), QString() },
            { QStringLiteral("EmpInDate"), Sql::bindable(QDate(2020 + d.below(4), 1 + d.below(12), 1)) },
            { QStringLiteral("EmpNote"), QString() }, { QStringLiteral("EmpState"), QStringLiteral("在职") },
            { QStringLiteral("OperMan"), operatorName() }, { QStringLiteral("InputDate"), Sql::bindable(now) },
            { QStringLiteral("LastModDate"), Sql::bindable(now) }, { QStringLiteral("ClassID"), i < 8 ? staff : store },
            { QStringLiteral("IfDefault"), i == 0 } };
        Partners::insert(dm, Partners::employee(), values, false, QStringLiteral("E%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        shop.employees << name;
    }

    // The seeded default warehouse and two more.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT ID, CKName FROM ZlCKInfo ORDER BY ID"));
    // Existing warehouses come first, in ID order, so position 0 is the one with the lowest ID.
    while (q.next()) {
        shop.warehouseIds << q.value(0).toInt();
        shop.warehouseNames << q.value(1).toString().trimmed();
    }
    // Warehouses are added until there are three; a database that already holds three or more gets
    // none.
    for (const char *name : { "门市仓", "东区分仓" }) {
        if (shop.warehouseIds.size() >= 3)
            break;
        const QVariant id = Catalogues::insert(dm, Catalogues::warehouse(),
            { { QStringLiteral("CKName"), u(name) }, { QStringLiteral("CKMan"), shop.employees.at(8) },
                { QStringLiteral("CKLinkMan"), shop.employees.at(9) }, { QStringLiteral("CKPhone"), phone(d) },
                { QStringLiteral("CKAddr"), QString() }, { QStringLiteral("CKNote"), QString() },
                { QStringLiteral("InputDate"), Sql::bindable(now) }, { QStringLiteral("LastDate"), Sql::bindable(now) },
                { QStringLiteral("OperMan"), operatorName() }, { QStringLiteral("IfDefault"), false } });
        // The value Catalogues::insert returns is used as the new warehouse's id.
        shop.warehouseIds << id.toInt();
        shop.warehouseNames << u(name);
    }
    tr.commit();
}

// --- The bills ------------------------------------------------------------------

// Business through the year: busy before winter and the Spring Festival, quiet in
// February and high summer; a little busier at weekends and year on year.
double dayWeight(const QDate &day, const QDate &first)
{
    // Factors for January to December. For example, a Saturday in December one year after the
    // first day weighs 1.45 × 1.2 × about 1.12.
    static const double month[] = { 1.35, 0.6, 1.05, 1.0, 0.9, 0.85, 0.7, 0.8, 1.1, 1.2, 1.3, 1.45 };
    const double weekday = day.dayOfWeek() >= 6 ? 1.2 : 1.0;
    const double growth = 1.0 + 0.12 * first.daysTo(day) / 365.0;
    return month[day.month() - 1] * weekday * growth;
}

// Returns an index into Seasons: March to May 0, June to August 1, September to November 2, and
// the other months 3. Index 4, all-season, never comes back.
int seasonOf(const QDate &day)
{
    switch (day.month()) {
    case 3: case 4: case 5: return 0;
    case 6: case 7: case 8: return 1;
    case 9: case 10: case 11: return 2;
    default: return 3;
    }
}

class BillMaker
{
public:
    BillMaker(Tdm &dm, const Shop &shop, Dice &dice, Options::Writer writer)
        : m_dm(dm), m_shop(shop), m_d(dice)
    {
        // One counter per warehouse and variant, in a flat list: warehouse w, variant v is at w *
        // variantCount + v. It tracks only what this run bought and sold.
        m_stock.assign(size_t(shop.warehouseIds.size() * shop.variants.size()), 0);
        m_recentSold.resize(shop.warehouseIds.size());
        m_recentBought.resize(shop.warehouseIds.size());
        // The bulk path needs a transaction open from outside, which fill opens once per month.
        if (writer == Options::Writer::Bulk)
            m_bulk = std::make_unique<BillStore::BulkWriter>(dm);
    }

    // Counts reported in the Summary.
    qint64 bills = 0, lines = 0;

    void day(const QDate &date, int count, bool purchasesOnly)
    {
        const int season = seasonOf(date);
        for (int i = 0; i < count; ++i) {
            // Open from 8:30 to 19:30, bills one after another.
            const QDateTime now(date, QTime(8, 30).addSecs(qint64(i) * 39600 / std::max(1, count) + m_d.below(30)));
            const int r = m_d.below(1000);
            // Of 1000 draws, 60 give CKJH, 15 CKTH, 850 SXCH and 75 SXTH. On stock-up days every
            // bill is CKJH.
            BillKind kind = purchasesOnly || r < 60 ? BillKind::CKJH
                : r < 75                            ? BillKind::CKTH
                : r < 925                           ? BillKind::SXCH
                                                    : BillKind::SXTH;
            Bill bill(kind);
            const int w = warehouse();
            const Partner *partner = choosePartner(bill);
            bool filled = false;
            switch (kind) {
            case BillKind::CKJH: filled = purchase(bill, w, season); break;
            case BillKind::CKTH: filled = purchaseReturn(bill, w); break;
            case BillKind::SXCH: filled = sale(bill, w, season); break;
            default: filled = saleReturn(bill, w); break;
            }
            // sale, saleReturn and purchaseReturn can come back false, and then they have changed
            // neither lines nor stock. purchase always succeeds.
            if (!filled) {
                // Nothing to return or sell there yet: the shop buys instead.
                bill = Bill(BillKind::CKJH);
                partner = choosePartner(bill);
                purchase(bill, w, season);
            }
            // header runs after the lines are filled, because it recalculates, and the sale
            // discount reads the recalculated billMoney.
            header(bill, w, date, *partner);
            store(bill, now);
        }
    }

private:
    int warehouse()
    {
        const int r = m_d.below(100);
        const int n = int(m_shop.warehouseIds.size());
        // Warehouse positions are weighted 60/25/15. With two warehouses the split is 60/40, and
        // with one every bill uses position 0.
        return r < 60 || n == 1 ? 0 : r < 85 || n == 2 ? 1 : 2;
    }

    int &stock(int w, int variant) { return m_stock[size_t(w) * m_shop.variants.size() + size_t(variant)]; }

    // Builds one line for a variant in whole units, with the style's prices.
    PickedGoods goods(int variant, int qty) const
    {
        const Variant &v = m_shop.variants.at(variant);
        const Style &s = m_shop.styles.at(v.style);
        PickedGoods g;
        g.spCode = s.code;
        g.spName = s.name;
        g.spDw = s.unit;
        g.spPrice = s.price;
        g.spOutPrice = s.outPrice;
        g.spColor = v.colour;
        g.spSize = v.size;
        g.spQty = Money(qty);
        return g;
    }

    // A share of inSeasonPercent takes a style of the given season, the next 25 percent an
    // all-season style, and the rest any style. An empty list passes its share on to the next
    // rule.
    int styleFor(int season, int inSeasonPercent)
    {
        const QList<int> &now = m_shop.stylesOfSeason.at(season);
        const QList<int> &always = m_shop.stylesOfSeason.at(4);
        const int r = m_d.below(100);
        if (r < inSeasonPercent && !now.isEmpty())
            return now.at(m_d.below(int(now.size())));
        if (r < inSeasonPercent + 25 && !always.isEmpty())
            return always.at(m_d.below(int(always.size())));
        return m_d.below(int(m_shop.styles.size()));
    }

    bool purchase(Bill &bill, int w, int season)
    {
        // Stock for the coming season mostly, all sizes of a few colours.
        QList<PickedGoods> picked;
        QList<int> styles;
        // A bill holds 1 to 3 styles: a second one with a 40 percent chance and a third with 10
        // percent. A repeated style is skipped, so a bill can end up with fewer.
        const int styleCount = 1 + (m_d.chance(40) ? 1 : 0) + (m_d.chance(10) ? 1 : 0);
        for (int k = 0; k < styleCount; ++k) {
            // 60 percent of purchases buy for the next season, e.g. in season 1 for season 2.
            const int s = styleFor(m_d.chance(60) ? (season + 1) % 4 : season, 70);
            if (styles.contains(s))
                continue;
            styles << s;
            // The base for each colour multiplies SizeCurve: base 2 orders 4, 8, 10, 10, 8, 6, 4,
            // 2, each plus 0..2.
            const int base = m_d.between(1, 3);
            const int colours = m_d.between(3, ColoursPerStyle);
            int order[ColoursPerStyle];
            for (int c = 0; c < ColoursPerStyle; ++c)
                order[c] = c;
            // Shuffles `colours` of the six slots to the front, then sorts them, so the lines come
            // out in colour order.
            for (int c = 0; c < colours; ++c)
                std::swap(order[c], order[c + m_d.below(ColoursPerStyle - c)]);
            std::sort(order, order + colours);
            for (int k2 = 0; k2 < colours; ++k2) {
                const int c = order[k2];
                for (int z = 0; z < SizesPerStyle; ++z) {
                    // Colour slot c, size z of the style, in the layout makeGoods stored.
                    const int variant = m_shop.styles.at(s).firstVariant + c * SizesPerStyle + z;
                    const int qty = base * SizeCurve[z] + m_d.below(3);
                    picked << goods(variant, qty);
                    stock(w, variant) += qty;
                    remember(m_recentBought[w], variant);
                }
            }
        }
        bill.fillPicked(picked, 0);
        return true;
    }

    bool sale(Bill &bill, int w, int season)
    {
        QList<PickedGoods> picked;
        const int styleCount = m_d.between(1, 5);
        QList<int> styles;
        // Up to four tries per wanted style. A style with nothing on hand in warehouse w doesn't
        // count, so a sale can carry fewer styles or none.
        for (int attempt = 0; attempt < styleCount * 4 && styles.size() < styleCount; ++attempt) {
            const int s = styleFor(season, 60);
            if (styles.contains(s))
                continue;
            QList<int> onHand;
            for (int v = 0; v < VariantsPerStyle; ++v) {
                const int variant = m_shop.styles.at(s).firstVariant + v;
                if (stock(w, variant) > 0)
                    onHand << variant;
            }
            if (onHand.isEmpty())
                continue;
            styles << s;
            // Never more lines than variants on hand; the swap picks distinct variants.
            const int lineCount = std::min(int(onHand.size()), m_d.between(1, 4));
            for (int k = 0; k < lineCount; ++k) {
                std::swap(onHand[k], onHand[k + m_d.below(int(onHand.size()) - k)]);
                const int variant = onHand.at(k);
                // A sale never exceeds the tracked stock, so stock stays at zero or above.
                const int qty = std::min(stock(w, variant), m_d.between(1, 6));
                picked << goods(variant, qty);
                stock(w, variant) -= qty;
                remember(m_recentSold[w], variant);
            }
        }
        if (picked.isEmpty())
            return false;
        bill.fillPicked(picked, 0);
        return true;
    }

    bool saleReturn(Bill &bill, int w)
    {
        // Returns come only from variants recently sold from the same warehouse, 1 or 2 of each
        // whatever was sold.
        const QList<int> &sold = m_recentSold.at(w);
        if (sold.isEmpty())
            return false;
        QList<PickedGoods> picked;
        QList<int> taken;
        const int lineCount = m_d.between(1, 4);
        for (int k = 0; k < lineCount; ++k) {
            const int variant = sold.at(m_d.below(int(sold.size())));
            // A repeated draw is skipped, not drawn again, so a return has 1 to lineCount lines.
            if (taken.contains(variant))
                continue;
            taken << variant;
            const int qty = m_d.between(1, 2);
            picked << goods(variant, qty);
            stock(w, variant) += qty;
        }
        bill.fillPicked(picked, 0);
        return true;
    }

    bool purchaseReturn(Bill &bill, int w)
    {
        QList<PickedGoods> picked;
        QList<int> taken;
        const QList<int> &bought = m_recentBought.at(w);
        const int lineCount = m_d.between(2, 6);
        // Up to three draws per wanted line. Only variants still in stock qualify, and the
        // quantity is capped by that stock.
        for (int k = 0; k < lineCount * 3 && picked.size() < lineCount && !bought.isEmpty(); ++k) {
            const int variant = bought.at(m_d.below(int(bought.size())));
            if (taken.contains(variant) || stock(w, variant) <= 0)
                continue;
            taken << variant;
            const int qty = std::min(stock(w, variant), m_d.between(1, 5));
            picked << goods(variant, qty);
            stock(w, variant) -= qty;
        }
        if (picked.isEmpty())
            return false;
        bill.fillPicked(picked, 0);
        return true;
    }

    static void remember(QList<int> &recent, int variant)
    {
        // Keeps at most 3000 entries. Once the list is full its size stays 3000, so the slot a new
        // variant overwrites depends only on that variant.
        constexpr int Keep = 3000;
        if (recent.size() < Keep)
            recent << variant;
        else
            recent[int(qHash(recent.size() + variant) % Keep)] = variant;
    }

    // The partner of a new bill; its discount prices the lines, as choosing the
    // partner in the editor does.
    const Partner *choosePartner(Bill &bill)
    {
        // CKJH and CKTH draw suppliers and every other kind draws customers. skewed favours the
        // partners at the front of the list.
        const bool buying = bill.kind().kind == BillKind::CKJH || bill.kind().kind == BillKind::CKTH;
        const QList<Partner> &partners = buying ? m_shop.suppliers : m_shop.customers;
        const Partner *p = &partners.at(m_d.skewed(int(partners.size())));
        // Set before the lines are filled, which is why day calls choosePartner before filling.
        bill.defaultDiscount = p->discount;
        return p;
    }

    void header(Bill &bill, int w, const QDate &date, const Partner &p)
    {
        BillHeader &h = bill.header;
        // A placeholder; saveNew or the bulk path supplies the real number.
        h.billCode = QStringLiteral("new");
        h.dDate = date;
        h.man = m_shop.employees.at(m_d.below(8));
        h.unitCode = p.code;
        h.theUnit = p.name;
        h.unitAddr = p.addr;
        h.unitPhone = p.phone;
        h.unitMan = p.man;
        h.ckId = m_shop.warehouseIds.at(w);
        h.ckName = m_shop.warehouseNames.at(w);
        if (m_d.chance(15))
            h.note = u(Notes[m_d.below(count(Notes))]);
        if (bill.kind().kind == BillKind::CKJH && m_d.chance(20))
            h.fpCode = QStringLiteral("FP%1").arg(m_d.between(10000000, 99999999));
        // Totals are recalculated here, before the discount below reads billMoney.
        bill.recalc();
        // Odd yuan off a fair share of the sales.
        if (bill.kind().kind == BillKind::SXCH && m_d.chance(25)) {
            // Money::Scale units make one yuan, so this is ten yuan. The part of billMoney above
            // the last whole ten goes unpaid: a bill of 1234.50 leaves 4.50.
            const qint64 ten = 10 * Money::Scale;
            h.notGetMoney = Money::fromUnits(h.billMoney.units() % ten);
        }
    }

    void store(Bill &bill, const QDateTime &now)
    {
        const DocumentKind &k = bill.kind();
        QString code;
        if (m_bulk) {
            // Numbered per day, as saveNew numbers them in the same order.
            int &serial = m_serials[k.prefix + now.date().toString(QStringLiteral("yyyyMMdd"))];
            code = k.prefix + now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-')
                + QString::number(++serial).rightJustified(5, QLatin1Char('0'));
            m_bulk->insert(bill, code, operatorName(), now);
        } else {
            code = BillStore::saveNew(m_dm, bill, operatorName(), now);
        }
        // Every bill is audited right after it is stored, under the same operator.
        Posting::audit(m_dm, k.kind, code, operatorName());
        ++bills;
        lines += bill.storedLines().size();
    }

    Tdm &m_dm;
    const Shop &m_shop;
    Dice &m_d;
    std::unique_ptr<BillStore::BulkWriter> m_bulk;
    std::vector<int> m_stock;
    QList<QList<int>> m_recentSold, m_recentBought;
    QHash<QString, int> m_serials;
};

} // namespace

QString operatorName()
{
    return QStringLiteral("超级管理员");
}

QString ean13(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // Odd positions weigh 1 and even positions 3. A weighted sum of 87 appends (10 - 7) % 10 = 3,
    // and a sum of 90 appends 0.
    return twelveDigits + QString::number((10 - sum % 10) % 10);
}

bool isValidEan13(const QString &code)
{
    if (code.size() != 13)
        return false;
    // isDigit also accepts digits of other scripts; the unicode bound keeps only ASCII 0–9.
    for (const QChar c : code)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    // Valid when the 13th digit recomputed from the first twelve matches the code.
    return ean13(code.left(12)) == code;
}

Summary fill(Tdm &dm, const Options &options)
{
    QElapsedTimer timer;
    timer.start();
    const auto progress = [&](int percent) {
        if (options.progress)
            options.progress(std::clamp(percent, 0, 100));
    };
    progress(0);
    // A scale of zero or less counts as 1.
    const double scale = options.scale > 0 ? options.scale : 1.0;
    // By default the span is three years that end yesterday: last minus three years, plus one day.
    const QDate last = options.lastDay.isValid() ? options.lastDay : QDate::currentDate().addDays(-1);
    const QDate first = options.firstDay.isValid() ? options.firstDay : last.addYears(-3).addDays(1);
    if (first > last)
        throw LtError(QStringLiteral("演示数据的起止日期不正确。"));
    // Scale 1 gives 2000 styles, 500 partners and 100000 bills. The floors of 2, 12 and 60 hold
    // for tiny scales: scale 0.001 gives 2, 12 and 100.
    const int styleCount = std::max(2, int(std::lround(2000 * scale)));
    const int partnerCount = std::max(12, int(std::lround(500 * scale)));
    const qint64 billCount = std::max<qint64>(60, std::llround(100000 * scale));

    Dice dice(options.seed);
    Shop shop;
    // Master data is dated one week before the first day of bills.
    const QDateTime setUp(first.addDays(-7), QTime(9, 0));
    makeGoods(dm, shop, dice, styleCount, setUp, progress);
    makePartners(dm, shop, dice, partnerCount, setUp);
    progress(3);

    // Bills per day by weight; the shop stocks up for its first days before it sells.
    const int days = int(first.daysTo(last)) + 1;
    QList<double> weights;
    double total = 0;
    for (int i = 0; i < days; ++i) {
        weights << dayWeight(first.addDays(i), first);
        total += weights.last();
    }
    // The first days/60 days, at least one, are purchase-only. A three-year span of 1096 days
    // gives 18.
    const int stockUpDays = std::max(1, days / 60);
    BillMaker maker(dm, shop, dice, options.writer);
    double carried = 0;
    qint64 assigned = 0;
    std::unique_ptr<Transaction> month;
    int monthOf = -1;
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        // carried adds up the exact share. Rounding it and subtracting what was already assigned
        // keeps the running total right, and the last day takes the rest, so the days sum to
        // billCount exactly. Shares of 2.4, 2.4 and 2.2 give 2, 3 and 2.
        carried += billCount * weights.at(i) / total;
        const qint64 upTo = i == days - 1 ? billCount : std::llround(carried);
        const int today = int(upTo - assigned);
        assigned = upTo;
        // In Bulk mode each calendar month's bills share one transaction, committed when the month
        // changes and once more after the loop.
        if (options.writer == Options::Writer::Bulk && day.month() != monthOf) {
            if (month)
                month->commit();
            month = std::make_unique<Transaction>(dm.db(), dm.dialect());
            monthOf = day.month();
        }
        maker.day(day, today, i < stockUpDays);
        // Bills fill progress from 3 to 98 percent.
        progress(3 + int(95.0 * (i + 1) / days));
    }
    if (month)
        month->commit();
    month.reset();
    // ANALYZE runs once all bills are in.
    Sql::run(dm.db(), QStringLiteral("ANALYZE"));
    progress(100);

    Summary sum;
    sum.styles = int(shop.styles.size());
    sum.variants = int(shop.variants.size());
    sum.partners = int(shop.suppliers.size() + shop.customers.size());
    sum.employees = int(shop.employees.size());
    sum.warehouses = int(shop.warehouseIds.size());
    sum.bills = maker.bills;
    sum.lines = maker.lines;
    sum.milliseconds = timer.elapsed();
    return sum;
}

} // namespace DemoShop
