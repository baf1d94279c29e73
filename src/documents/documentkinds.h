#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The twelve kinds of business document that share the bill editor, the list
// page and (the goods documents) the posting routine. Everything that differs
// between them is a row of one table; code asks the row instead of testing the kind.
enum class BillKind { CKJH, CKTH, SXCH, SXTH, SPRK, SPCK, KCPD, CKDB, SXSK, JHFK, SRDJ, ZCDJ };

// Line grids: priced goods (13 columns), plain goods (11), stock-take (11), and the
// two money layouts.
enum class LineLayout { Priced, Plain, StockTake, Settlement, Fee };

// The per-page texts of the document list pages.
struct ListTexts
{
    QString caption;          // "采购入库单管理"
    QString noRow;            // modify
    QString noRowView;        // view
    QString noRowDelete;      // delete
    QString noBillAudit;      // audit (information box)
    QString noBillUnaudit;    // un-audit
    QString cannotModify;
    QString cannotDelete;
    QString deleteQuestion;
    QString alreadyAudited;
    QString alreadyUnaudited;
    QString deleteError;      // "删除失败。错误信息：" or "单据删除失败。错误信息："
    QString unauditOk = QStringLiteral("单据去审成功。");
    QString unauditFailed = QStringLiteral("单据去审失败。");
    QString deletedInfo = QString(); // the transfer informs after deleting
    QString auditOk = QStringLiteral("单据审核成功。");
};

struct DocumentKind
{
    BillKind kind;
    QString header;           // "CKJH"
    QString lines;            // "CKJH_2"
    QString prefix;           // "JH."
    QString editorName;       // "TfrmCKJHBill"
    QString listName;         // "TfrmCKJH"
    QString title;            // lbTitle
    QString moduleKey;        // rights: "mmCKJH"
    QString pickerType;       // BillType of the multi-variant window
    QString fillCode;         // price rule of picked lines
    QString scanCode;         // price rule of scanned lines; empty: no price
    int reportKind;           // TBillType of the print service
    LineLayout layout;

    // Header columns named per kind.
    QString manColumn;        // JhMan, SXMan, RKMan ...
    QString noteColumn;       // JhNote, SxNote, RKNote ...
    QString remarkColumn;     // RKRemark ...; empty when the header has none
    bool partnered = false;   // partner, totals panel, invoice and order number
    bool hasInOutType = false;

    // Stock effect of an audit (un-audit applies the opposite): the sign of the
    // quantity on the bill's warehouse and whether the amount enters the cost base.
    // The transfer also receives into InCK (with cost) before it sends from OutCK.
    int stockSign = 0;
    bool changesCost = false;
    bool isTransfer() const { return kind == BillKind::CKDB; }
    // Receipts, payments, income and expense: lines of money, an account moved on audit.
    bool isMoney() const { return layout == LineLayout::Settlement || layout == LineLayout::Fee; }
    bool postsStock() const { return stockSign != 0 || isTransfer(); }

    // Editor texts.
    QString captionNew, captionEdit, captionView;
    QString priceTitle;       // 进价 / 退价 / 售价 / 单价
    QString partnerLabel;
    QString warehouseLabel;
    QString remarkLabel;
    QString partnerRequired;
    QString warehouseRequired;
    QString incompleteLines;
    QString notSavedForAudit;
    QString auditErrorPrefix; // "错误：" / "提示：" / "审核失败。"
    bool auditErrorIsWarning = false;
    QString moneyLabel = QStringLiteral("合计金额"); // totals panel
    QString qtyLabel = QStringLiteral("合计数量");
    bool gridHint = true;     // the transfer's grid shows no search hint
    QList<int> columnWidths;  // the grid's default widths, column 0 first; empty: the layout's

    // Header fields of the warehouse documents.
    QString noteLabel;        // edtNote ("入库说明"); empty: the kind has no separate note box
    QString typeLabel;        // the in/out type box ("入库类型")
    QString typeRequired;
    QString inWarehouseLabel; // transfer: the receiving box; the sending one uses warehouseLabel
    QString inWarehouseRequired;
    QString sameWarehouse;
    QString pickNeedsWarehouse; // stock-take: goods are picked for a chosen warehouse only
    QString alreadySaved;     // stock-take: a new bill saved a second time

    // The money documents: the account box, the sign of the account's movement on
    // audit, the zero-total refusal (income and expense) and the settlement grid's
    // titles of columns 5 to 8 (本单应收, 已收金额, 未收金额, 本次收款).
    QString accountLabel;
    QString accountRequired;
    QString zeroMoney;
    int accountSign = 0;
    QStringList settleTitles;

    // Un-audit is refused while a settlement line (this table's BusBillCode) names the bill.
    QString settledBy;        // "JHFK_2", "SXSK_2" or empty
    QString settledMessage;

    ListTexts list;
};

// A kind of open item a receipt or payment settles: recognised by the first two
// letters of its number in the editor and by the stored BillType text of the line.
// A return's open amount is negative in the grid, so its GetedMoney moves by
// -ThisGet (`sign` -1); opening balances are ZlInitMoney rows of `initType`.
struct SettledItemKind
{
    QString prefix;   // "SX"
    QString table;    // "SXCH"
    QString typeText; // "销售出货单"
    int sign = 1;
    int initType = 0; // ZlInitMoney.BillType; 0: a document table
};

// The items a receipt (SXSK) or payment (JHFK) settles; empty for other kinds.
const QList<SettledItemKind> &settledItemKinds(BillKind kind);
// By the stored BillType text, else by the number's prefix; nullptr when neither is one of the kind's.
const SettledItemKind *findSettledItem(BillKind kind, const QString &typeText, const QString &busBillCode);

const QList<DocumentKind> &documentKinds();
const DocumentKind &documentKind(BillKind kind);
// By header table, editor or list page name (any case); nullptr when unknown.
const DocumentKind *findDocumentKind(const QString &name);
