/*
 * Builds sample report datasets for print-template tests: trading, income and POS headers with
 * their lines, and label rows, each a ReportDataset whose values are appended in the same order as
 * its column list. Money columns are wrapped through money() or QVariant::fromValue as Money
 * values, and header totals are derived from the lines where the code links them. Two helpers find
 * and run external command-line tools so tests can use them or skip without them. All functions
 * are inline and share no state beyond two static lookup lists.
 */
#pragma once

// Sample data of the kinds the delivered templates print, shaped as the print
// service binds it: headers as SELECT * gives them, lines as the line queries alias them.

#include "appsettings.h"
#include "money.h"
#include "reportdataset.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

namespace Fixtures {

// Parses decimal text into Money and wraps it in a QVariant; the text is read as Latin-1.
inline QVariant money(const char *text)
{
    return QVariant::fromValue(Money::fromString(QString::fromLatin1(text)));
}

// Fills the company fields of the given settings in place.
inline void company(AppSettings &s)
{
    s.companyName = QStringLiteral("翎拓服饰旗舰店");
    s.companyPhone = QStringLiteral("0571-88886666");
    s.companyFax = QStringLiteral("0571-88886667");
    s.companyMan = QStringLiteral("王经理");
    s.companyEmail = QStringLiteral("shop@example.com");
    s.companyAddr = QStringLiteral("杭州市西湖区文三路 100 号");
}

// A trading header (CKJH, SXCH …) with its computed YMoney and NoPay.
inline ReportDataset tradingHeader(const QString &billCode, const QString &unit, Money total)
{
    // The values appended below follow this column order one for one.
    ReportDataset h(QStringLiteral("主表"),
                    {QStringLiteral("BillCode"), QStringLiteral("dDate"), QStringLiteral("JhMan"), QStringLiteral("SXMan"),
                     QStringLiteral("UnitCode"), QStringLiteral("TheUnit"), QStringLiteral("UnitAddr"),
                     QStringLiteral("UnitPhone"), QStringLiteral("UnitMan"), QStringLiteral("BillMoney"),
                     QStringLiteral("GetedMoney"), QStringLiteral("NotGetMoney"), QStringLiteral("JhNote"),
                     QStringLiteral("SxNote"), QStringLiteral("OperMan"), QStringLiteral("SHMan"),
                     QStringLiteral("CKName"), QStringLiteral("YMoney"), QStringLiteral("NoPay")});
    // Paid is fixed at 500, so NoPay is total − 500: a total of 1000 leaves 500, and a total under
    // 500 gives a negative figure. YMoney repeats the total and NotGetMoney is always zero.
    const Money paid = Money::fromString(QStringLiteral("500"));
    h.appendRow({billCode, QStringLiteral("2024-03-15 00:00:00"), QStringLiteral("李采购"), QStringLiteral("张业务"),
                 QStringLiteral("C001"), unit, QStringLiteral("上海市南京路 1 号"), QStringLiteral("13800138000"),
                 QStringLiteral("陈先生"), QVariant::fromValue(total), QVariant::fromValue(paid), money("0"),
                 QStringLiteral("春季新款到货"), QStringLiteral("春季订货会"), QStringLiteral("admin"),
                 QStringLiteral("赵审核"), QStringLiteral("总仓"), QVariant::fromValue(total),
                 QVariant::fromValue(total - paid)});
    return h;
}

// n lines of a trading document; line i sells i+1 pieces at 59.50 (discount 0.9).
inline ReportDataset tradingLines(int n, Money *total = nullptr)
{
    ReportDataset d(QStringLiteral("从表"),
                    {QStringLiteral("款号款式"), QStringLiteral("商品名称"), QStringLiteral("规格型号"), QStringLiteral("单位"),
                     QStringLiteral("颜色"), QStringLiteral("尺码"), QStringLiteral("单价"), QStringLiteral("数量"),
                     QStringLiteral("折扣"), QStringLiteral("折后价"), QStringLiteral("金额"), QStringLiteral("备注"),
                     QStringLiteral("序号")});
    // Static, so the lists are built once across calls.
    static const QStringList colours = {QStringLiteral("黑色"), QStringLiteral("白色"), QStringLiteral("藏青")};
    static const QStringList sizes = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL")};
    Money sum;
    for (int i = 0; i < n; ++i) {
        const Money price = Money::fromString(QStringLiteral("59.5"));
        const Money jk = Money::fromString(QStringLiteral("0.9"));
        const Money qty(i % 5 + 1);
        const Money amount = price * jk * qty;
        sum += amount;
        // Style codes run from K1000 upward, colours repeat every three lines and sizes every
        // four; the serial number starts at 1.
        d.appendRow({QStringLiteral("K%1").arg(1000 + i), QStringLiteral("纯棉圆领T恤%1号").arg(i + 1),
                     QStringLiteral("标准"), QStringLiteral("件"), colours[i % 3], sizes[i % 4],
                     QVariant::fromValue(price), QVariant::fromValue(qty), QVariant::fromValue(jk),
                     QVariant::fromValue(price * jk), QVariant::fromValue(amount), QString(), qlonglong(i + 1)});
    }
    // The sum is written out only when the caller passes a pointer.
    if (total)
        *total = sum;
    return d;
}

// An income bill: rent, a large sale of old stock and a small fee.
inline ReportDataset incomeHeader(const QString &billCode)
{
    ReportDataset h(QStringLiteral("主表"),
                    {QStringLiteral("BillCode"), QStringLiteral("dDate"), QStringLiteral("BankName"), QStringLiteral("SRMan"),
                     QStringLiteral("SRNote"), QStringLiteral("OperMan"), QStringLiteral("SHMan")});
    h.appendRow({billCode, QStringLiteral("2024-03-15 00:00:00"), QStringLiteral("工商银行"), QStringLiteral("王会计"),
                 QStringLiteral("三月其他收入"), QStringLiteral("admin"), QStringLiteral("赵审核")});
    return h;
}

inline ReportDataset incomeLines()
{
    ReportDataset d(QStringLiteral("从表"),
                    {QStringLiteral("费用项目"), QStringLiteral("收入金额"), QStringLiteral("备注"), QStringLiteral("序号")});
    // The amounts range from thousands down to 0.05.
    d.appendRow({QStringLiteral("仓库转租租金"), money("8500"), QStringLiteral("三月份"), qlonglong(1)});
    d.appendRow({QStringLiteral("处理旧货（过季库存）"), money("590"), QString(), qlonglong(2)});
    d.appendRow({QStringLiteral("包装物回收"), money("0.05"), QString(), qlonglong(3)});
    return d;
}

inline ReportDataset posHeader(const QString &billCode)
{
    ReportDataset h(QStringLiteral("主表"),
                    {QStringLiteral("BillCode"), QStringLiteral("dDate"), QStringLiteral("UnitCode"),
                     QStringLiteral("TheUnit"), QStringLiteral("SXMan"), QStringLiteral("GetedMoney"),
                     QStringLiteral("BillYsMoney"), QStringLiteral("LastDate")});
    // BillYsMoney 283.5 is the sum of posLines' 119 and 164.5, and GetedMoney 300 exceeds it;
    // dDate is a bare date while LastDate carries a time.
    h.appendRow({billCode, QStringLiteral("2024-03-15"), QStringLiteral("PosCus"), QStringLiteral("POS前台销售"),
                 QStringLiteral("小刘"), money("300"), money("283.5"), QStringLiteral("2024-03-15 10:20:30")});
    return h;
}

inline ReportDataset posLines()
{
    ReportDataset d(QStringLiteral("从表"),
                    {QStringLiteral("BillCode"), QStringLiteral("SpCode"), QStringLiteral("SpSn"),
                     QStringLiteral("SpName"), QStringLiteral("SpColor"), QStringLiteral("SpSize"),
                     QStringLiteral("SpQty"), QStringLiteral("SpPrice"), QStringLiteral("JK"),
                     QStringLiteral("JKPrice"), QStringLiteral("SpMoney")});
    // Two pieces at 59.5 with discount 1 give 119.
    d.appendRow({QStringLiteral("POS1"), QStringLiteral("K1001"), QStringLiteral("6901234567892"),
                 QStringLiteral("纯棉圆领T恤"), QStringLiteral("黑色"), QStringLiteral("L"), money("2"), money("59.5"),
                 money("1"), money("59.5"), money("119")});
    d.appendRow({QStringLiteral("POS1"), QStringLiteral("K2002"), QStringLiteral("LT2002-BL-M"),
                 QStringLiteral("修身牛仔裤（水洗做旧款）"), QStringLiteral("蓝色"), QStringLiteral("M"), money("1"),
                 money("189"), money("0.87"), money("164.5"), money("164.5")});
    return d;
}

// The rows the label window hands over: one per label.
inline ReportDataset labelRows()
{
    ReportDataset d(QStringLiteral("cdsPrintBarCode"),
                    {QStringLiteral("SpCode"), QStringLiteral("SpName"), QStringLiteral("SpSN"), QStringLiteral("SpColor"),
                     QStringLiteral("SpSize"), QStringLiteral("SpOutPrice"), QStringLiteral("SpPosPrice"),
                     QStringLiteral("SpPrintQty")});
    // The two identical K1001 rows stand for its two labels, matching its SpPrintQty of 2.
    d.appendRow({QStringLiteral("K1001"), QStringLiteral("纯棉圆领T恤"), QStringLiteral("6901234567892"),
                 QStringLiteral("黑色"), QStringLiteral("L"), money("45"), money("59.5"), money("2")});
    d.appendRow({QStringLiteral("K1001"), QStringLiteral("纯棉圆领T恤"), QStringLiteral("6901234567892"),
                 QStringLiteral("黑色"), QStringLiteral("L"), money("45"), money("59.5"), money("2")});
    d.appendRow({QStringLiteral("K2002"), QStringLiteral("修身牛仔裤"), QStringLiteral("LT2002-BL-M"),
                 QStringLiteral("蓝色"), QStringLiteral("M"), money("120"), money("189"), money("1")});
    return d;
}

// Runs a command-line tool; empty when it is missing or fails.
inline QString runTool(const QString &program, const QStringList &args)
{
    // A program not found on the PATH returns empty without starting a process.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess p;
    p.start(program, args);
    // A process still running after 60 seconds also yields empty.
    if (!p.waitForFinished(60000))
        return {};
    // Only standard output is returned, decoded as UTF-8; the exit status is not consulted.
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool haveTool(const QString &program)
{
    // The same PATH lookup runTool makes, letting a test skip when the tool is absent.
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace Fixtures
