#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Tdm;

// A shop full of data for demonstrations and benchmarks: clothing styles in colours
// and sizes with EAN-13 barcodes, customers and suppliers, employees, three
// warehouses, and years of purchase receipts and returns and sales issues and
// returns, every bill audited through the posting routine. The same options always
// give the same shop.
namespace DemoShop {

struct Options
{
    // 1: 2,000 styles × 48 variants, 500 partners, about 100,000 bills with
    // 1,000,000 lines over three years. Smaller scales shrink goods, partners and bills.
    double scale = 1.0;
    quint32 seed = 20261213;
    // The bills' days; an invalid lastDay means yesterday, an invalid firstDay three
    // years before lastDay.
    QDate firstDay, lastDay;
    // How each bill is stored: the bulk writer (statements prepared once, one
    // transaction per month), or the editor's own save and audit, bill by bill.
    enum class Writer { Bulk, SaveAndAudit };
    Writer writer = Writer::Bulk;
    // Percent done (0–100), called as the work goes on.
    std::function<void(int percent)> progress;
};

struct Summary
{
    int styles = 0, variants = 0, partners = 0, employees = 0, warehouses = 0;
    qint64 bills = 0, lines = 0;
    qint64 milliseconds = 0;
};

// Fills a freshly built account set (the seed rows only). Throws LtError.
Summary fill(Tdm &dm, const Options &options = {});

// The operator under whom the demo's bills are saved and audited.
QString operatorName();

// EAN-13 of twelve digits: the digits followed by their check digit.
QString ean13(const QString &twelveDigits);
bool isValidEan13(const QString &code);

} // namespace DemoShop
