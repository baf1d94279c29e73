#!/usr/bin/env python3
"""Writes the delivered report templates (install/Reports/*.xml).

The templates are data that shops redesign; this script only keeps the
delivered document forms consistent with each other. Run it after changing a
layout here, then look at the rendered pages (tst_reportsamples writes them
when LTSALE_REPORT_OUT is set).
"""
import os
from xml.sax.saxutils import escape, quoteattr

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install", "Reports")
FONT = "WenQuanYi Micro Hei"


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, bool):
            v = "true" if v else "false"
        elif isinstance(v, float):
            v = ("%.2f" % v).rstrip("0").rstrip(".")
        parts.append("%s=%s" % (k, quoteattr(str(v))))
    return " ".join(parts)


def text(x, y, w, h, content, **kw):
    return "    <text %s>%s</text>" % (attrs(x=x, y=y, w=w, h=h, **kw), escape(content))


def line(x1, y1, x2, y2, **kw):
    return "    <line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def barcode(x, y, w, h, content, **kw):
    return "    <barcode %s>%s</barcode>" % (attrs(x=x, y=y, w=w, h=h, **kw), escape(content))


def chart(x, y, w, h, label, value, **kw):
    """A chart over a dataset: type="bar"|"line", dataset, top, title, format."""
    return "    <chart %s/>" % attrs(x=x, y=y, w=w, h=h, label=label, value=value, **kw)


def band(kind, height, items, **kw):
    return "  <band %s>\n%s\n  </band>" % (attrs(type=kind, height=height, **kw), "\n".join(items))


def report(title, page, bands, size=9):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<report %s>\n  <page %s/>\n  <font %s/>\n%s\n</report>\n'
            % (attrs(title=title), attrs(**page), attrs(family=FONT, size=size), "\n".join(bands)))


def write(name, xml):
    with open(os.path.join(OUT, name + ".xml"), "w", encoding="utf-8") as f:
        f.write(xml)


# ---------------------------------------------------------------- documents

HALF = dict(size="241x140", margin_left=8, margin_right=8, margin_top=6, margin_bottom=5)
A4 = dict(size="A4", margin_left=10, margin_right=10, margin_top=10, margin_bottom=10)

# Line columns: (caption, expression, width, format, align). Widths: a style code
# (up to about 12 characters) fits its column on one line, figures up to 99999.99
# fit theirs with a millimetre either side, and the goods name gets what is left.
TRADING = [
    ("序号", "[Line]", 9, None, "center"),
    ("款号款式", "[从表.款号款式]", 24, None, "left"),
    ("商品名称", "[从表.商品名称]", 48, None, "left"),
    ("颜色", "[从表.颜色]", 14, None, "center"),
    ("尺码", "[从表.尺码]", 11, None, "center"),
    ("单位", "[从表.单位]", 9, None, "center"),
    ("数量", "[从表.数量]", 14, "count", "right"),
    ("单价", "[从表.单价]", 17, "price", "right"),
    ("折扣", "[从表.折扣]", 11, "0.00", "right"),
    ("折后价", "[从表.折后价]", 17, "price", "right"),
    ("金额", "[从表.金额]", 22, "money", "right"),
    ("备注", "[从表.备注]", 29, None, "left"),
]
PLAIN = [
    ("序号", "[Line]", 9, None, "center"),
    ("款号款式", "[从表.款号款式]", 24, None, "left"),
    ("商品名称", "[从表.商品名称]", 50, None, "left"),
    ("规格型号", "[从表.规格型号]", 18, None, "left"),
    ("颜色", "[从表.颜色]", 14, None, "center"),
    ("尺码", "[从表.尺码]", 11, None, "center"),
    ("单位", "[从表.单位]", 9, None, "center"),
    ("数量", "[从表.数量]", 16, "count", "right"),
    ("单价", "[从表.单价]", 18, "price", "right"),
    ("金额", "[从表.金额]", 24, "money", "right"),
    ("备注", "[从表.备注]", 32, None, "left"),
]
COUNTED = [
    ("序号", "[Line]", 9, None, "center"),
    ("款号款式", "[从表.款号款式]", 24, None, "left"),
    ("商品名称", "[从表.商品名称]", 38, None, "left"),
    ("规格型号", "[从表.规格型号]", 15, None, "left"),
    ("颜色", "[从表.颜色]", 13, None, "center"),
    ("尺码", "[从表.尺码]", 10, None, "center"),
    ("单位", "[从表.单位]", 8, None, "center"),
    ("系统库存", "[从表.系统库存]", 17, "count", "right"),
    ("实际库存", "[从表.实际库存]", 17, "count", "right"),
    ("损溢数量", "[从表.损溢数量]", 17, "count", "right"),
    ("备注", "[从表.备注]", 22, None, "left"),
]
for _cols, _width in ((TRADING, 225), (PLAIN, 225), (COUNTED, 190)):
    assert sum(c[2] for c in _cols) == _width, (_cols, _width)


def fees(money):
    return [
        ("序号", "[Line]", 12, None, "center"),
        ("费用项目", "[从表.费用项目]", 80, None, "left"),
        (money, "[从表.%s]" % money, 45, "money", "right"),
        ("备注", "[从表.备注]", 88, None, "left"),
    ]


def settled(got, notGot, this):
    return [
        ("序号", "[Line]", 10, None, "center"),
        ("业务单据号", "[从表.业务单据号]", 40, None, "left"),
        ("单据类型", "[从表.单据类型]", 24, None, "center"),
        ("单据金额", "[从表.单据金额]", 27, "money", "right"),
        (got, "[从表.%s]" % got, 27, "money", "right"),
        (notGot, "[从表.%s]" % notGot, 27, "money", "right"),
        (this, "[从表.%s]" % this, 27, "money", "right"),
        ("备注", "[从表.备注]", 43, None, "left"),
    ]


HEAD_H = 6
ROW_H = 5


def columns_header(cols):
    items, x = [], 0
    for caption, _, w, _, _ in cols:
        items.append(text(x, 0, w, HEAD_H, caption, align="center", bold=True, border="all", fill="#eeeeee"))
        x += w
    return items


# Texts that wrap onto more lines; codes and bill numbers stay on one line (set
# smaller when too long) since a code broken in two is misread.
WRAPPED = {"商品名称", "规格型号", "备注", "费用项目"}


def columns_row(cols, blank=False):
    items, x = [], 0
    for caption, expr, w, fmt, align in cols:
        items.append(text(x, 0, w, ROW_H, "" if blank else expr, align=align, border="all",
                          format=fmt, wrap=(not blank and caption in WRAPPED)))
        x += w
    return items


def totals_row(cols, summed, label="合  计", function="Sum", last=""):
    """The 合计 line under the lines: sums of the given captions, the rest empty frames.
    With function="PageSum" it is the 本页小计 line of each page; `last` fills the last cell."""
    items, x = [], 0
    first_sum = min(i for i, c in enumerate(cols) if c[0] in summed)
    # The label spans the columns before the first summed one.
    span = sum(c[2] for c in cols[:first_sum])
    items.append(text(0, 0, span, HEAD_H, label, align="center", bold=True, border="all"))
    x = span
    for i, (caption, _, w, fmt, _) in enumerate(cols[first_sum:], first_sum):
        if caption in summed:
            content, align = "[%s(从表.%s)]" % (function, caption), "right"
        else:
            content, align = (last, "center") if i == len(cols) - 1 else ("", "right")
        items.append(text(x, 0, w, HEAD_H, content, align=align, bold=True, border="all", format=fmt))
        x += w
    return items


def header_lines(width, fields):
    """Bill details under the title, three to a line: (label, expression, format)."""
    items = []
    per = 3
    col = width / per
    for i, (label, expr, fmt) in enumerate(fields):
        r, c = divmod(i, per)
        align = "right" if c == per - 1 else "left"
        items.append(text(c * col, 15 + r * 4.8, col, 4.8, "%s：%s" % (label, expr), format=fmt, align=align))
    return items, 15 + ((len(fields) + per - 1) // per) * 4.8 + 1


def document(name, title, page, cols, fields, summed, amount, signatures, remark, money_lines, blank=False,
             capitals="SmallToBig"):
    width = sum(c[2] for c in cols)
    head, head_h = header_lines(width, fields)
    page_header = [
        text(0, 0, width, 8, "[CompanyName]", size=15, bold=True, align="center"),
        text(0, 8, width, 6.5, title, size=13, bold=True, align="center"),
        line(width / 2 - 22, 14.7, width / 2 + 22, 14.7, width=0.3),
    ] + head
    summary, y = [], 1
    if amount:
        summary.append(text(0, y, width * 0.62, 5, "金额合计（大写）：[%s(Sum(从表.%s))]" % (capitals, amount), bold=True))
        summary.append(text(width * 0.62, y, width * 0.38, 5, "小写：￥[Sum(从表.%s)]" % amount,
                            bold=True, align="right", format="money"))
        y += 5
    if money_lines:
        per = width / len(money_lines)
        for i, (label, expr) in enumerate(money_lines):
            summary.append(text(i * per, y, per, 5, "%s：%s" % (label, expr), format="money",
                                align="right" if i == len(money_lines) - 1 else "left"))
        y += 5
    summary.append(text(0, y, width, 5, "备注：%s" % remark, wrap=True))
    y += 5.5
    per = width / len(signatures)
    for i, (label, expr) in enumerate(signatures):
        summary.append(text(i * per, y, per, 5, "%s：%s" % (label, expr)))
    y += 5.5
    bands = [
        band("pageheader", round(head_h, 1), page_header),
        band("header", HEAD_H, columns_header(cols)),
        band("detail", ROW_H, columns_row(cols), grow=True),
    ]
    if blank:
        bands.append(band("blank", ROW_H, columns_row(cols, blank=True)))
    if summed:
        # Bills of several pages close each page with its own subtotal.
        bands.append(band("pagesubtotal", HEAD_H, totals_row(cols, summed, "本页小计", "PageSum",
                                                             "[IIf(Continued, '接下页', '')]")))
        bands.append(band("footer", HEAD_H, totals_row(cols, summed)))
    bands.append(band("summary", round(y, 1), summary))
    bands.append(band("pagefooter", 5, [
        line(0, 0.5, width, 0.5, width=0.1),
        text(0, 0.8, width * 0.75, 4, "地址：[CompanyAddress]  电话：[CompanyPhone]  传真：[CompanyFax]", size=7.5),
        text(width * 0.75, 0.8, width * 0.25, 4, "第 [Page] 页 / 共 [TotalPages] 页", size=7.5, align="right"),
    ]))
    write(name, report(title, page, bands))


def trading(name, title, unit_label, man_label, man, note, paid_label, blank=False, sign=None):
    fields = [
        (unit_label, "[主表.TheUnit]", None), ("日期", "[主表.dDate]", "date"), ("单号", "[主表.BillCode]", None),
        ("联系人", "[主表.UnitMan]", None), ("电话", "[主表.UnitPhone]", None), ("仓库", "[主表.CKName]", None),
    ]
    document(name, title, HALF, TRADING, fields, ["数量", "金额"], "金额",
             [("制单", "[主表.OperMan]"), (man_label, "[主表.%s]" % man), ("审核", "[主表.SHMan]"),
              (sign or unit_label + "签字", "")],
             "[主表.%s]" % note,
             [("整单金额", "[主表.BillMoney]"), (paid_label, "[主表.GetedMoney]"), ("本单欠款", "[主表.NoPay]")],
             blank=blank)


def warehouse(name, title, man, note, type_label):
    fields = [("仓库", "[主表.CKName]", None), ("日期", "[主表.dDate]", "date"), ("单号", "[主表.BillCode]", None)]
    if type_label:
        fields.insert(1, (type_label, "[主表.InOutType]", None))
        fields = [fields[0], fields[2], fields[3], fields[1]]
    document(name, title, HALF, PLAIN, fields, ["数量", "金额"], "金额",
             [("制单", "[主表.OperMan]"), ("经手人", "[主表.%s]" % man), ("审核", "[主表.SHMan]"), ("仓管签字", "")],
             "[主表.%s]" % note, [])


def main():
    os.makedirs(OUT, exist_ok=True)
    trading("采购进货", "采购进货单", "供应商", "采购员", "JhMan", "JhNote", "本次付款")
    trading("采购退货", "采购退货单", "供应商", "经手人", "ThMan", "ThNote", "本次收款")
    trading("销售出货", "销售出货单", "客户", "业务员", "SXMan", "SxNote", "本次收款", blank=True, sign="客户签收")
    trading("销售退货", "销售退货单", "客户", "业务员", "SXMan", "SxNote", "本次付款")
    warehouse("商品入库", "商品入库单", "RKMan", "RKNote", "入库类型")
    warehouse("商品出库", "商品出库单", "CKMan", "CKNote", "出库类型")
    document("调拨单", "调拨单", HALF, PLAIN,
             [("调出仓库", "[主表.OutCKName]", None), ("日期", "[主表.dDate]", "date"), ("单号", "[主表.BillCode]", None),
              ("调入仓库", "[主表.InCKName]", None)],
             ["数量", "金额"], "金额",
             [("制单", "[主表.OperMan]"), ("经手人", "[主表.DBMan]"), ("审核", "[主表.SHMan]"), ("收货签字", "")],
             "[主表.DBNote]", [])
    counted_width = sum(c[2] for c in COUNTED)
    assert counted_width == 190, counted_width
    document("库存盘点", "库存盘点单", A4, COUNTED,
             [("仓库", "[主表.CKName]", None), ("日期", "[主表.dDate]", "date"), ("单号", "[主表.BillCode]", None)],
             ["系统库存", "实际库存", "损溢数量"], None,
             [("制单", "[主表.OperMan]"), ("盘点人", "[主表.PDMan]"), ("审核", "[主表.SHMan]"), ("复核签字", "")],
             "[主表.PDNote]", [])
    # Money bills write the amount in capitals as cheques do; the goods documents
    # keep the figure-by-figure form.
    for name, title, man, note, money in (("收入单", "收入单", "SRMan", "SRNote", "收入金额"),
                                          ("支出单", "支出单", "ZCMan", "ZCNote", "支出金额")):
        document(name, title, HALF, fees(money),
                 [("账户", "[主表.BankName]", None), ("日期", "[主表.dDate]", "date"),
                  ("单号", "[主表.BillCode]", None)],
                 [money], money,
                 [("制单", "[主表.OperMan]"), ("经手人", "[主表.%s]" % man), ("审核", "[主表.SHMan]"), ("领导签字", "")],
                 "[主表.%s]" % note, [], capitals="MoneyToBig")
    for name, title, unit, man, man_label, note, got, not_got, this in (
            ("收款单", "收款单", "客户", "SKMan", "收款人", "SKNote", "已收金额", "未收金额", "本次收款"),
            ("付款单", "付款单", "供应商", "FKMan", "付款人", "FKNote", "已付金额", "未付金额", "本次付款")):
        document(name, title, HALF, settled(got, not_got, this),
                 [(unit, "[主表.TheUnit]", None), ("日期", "[主表.dDate]", "date"), ("单号", "[主表.BillCode]", None),
                  ("账户", "[主表.BankName]", None)],
                 ["单据金额", this], this,
                 [("制单", "[主表.OperMan]"), (man_label, "[主表.%s]" % man), ("审核", "[主表.SHMan]"),
                  (unit + "签字", "")],
                 "[主表.%s]" % note, [], capitals="MoneyToBig")
    receipt()
    labels()


# ------------------------------------------------------------------ receipt

def receipt():
    w = 53
    title = [
        text(0, 0, w, 6, "[CompanyName]", size=11, bold=True, align="center", wrap=True),
        text(0, 6.5, w, 4, "单号：[主表.BillCode]", size=8),
        text(0, 10.5, w, 4, "顾客：[主表.TheUnit]", size=8),
        text(0, 14.5, w, 4, "时间：[主表.LastDate]", size=8, format="datetime"),
        text(0, 18.5, w, 4, "收银：[主表.SXMan]", size=8),
        line(0, 23, w, 23, width=0.2, style="dash"),
        text(0, 23.5, 20, 4, "名称", size=8),
        text(20, 23.5, 9, 4, "数量", size=8, align="right"),
        text(29, 23.5, 11, 4, "单价", size=8, align="right"),
        text(40, 23.5, 13, 4, "金额", size=8, align="right"),
        line(0, 28, w, 28, width=0.2, style="dash"),
    ]
    detail = [
        text(0, 0, w, 4, "[从表.SpName] [从表.SpColor] [从表.SpSize]", size=8, wrap=True),
        text(20, 4, 9, 4, "[从表.SpQty]", size=8, align="right", format="count"),
        text(29, 4, 11, 4, "[从表.JKPrice]", size=8, align="right", format="price"),
        text(40, 4, 13, 4, "[从表.SpMoney]", size=8, align="right", format="money"),
        text(0, 8, w, 4, "[IIf(从表.JK <> 1, '  原价 ' + Format(从表.SpPrice, 'price') + '  折扣 ' + Format(从表.JK, '0.##'), '')]",
             size=7),
    ]
    summary = [
        line(0, 0.5, w, 0.5, width=0.2, style="dash"),
        text(0, 1, 26, 4.5, "数量：[Sum(从表.SpQty)]", size=8, format="count"),
        text(26, 1, 27, 4.5, "应收：￥[Sum(从表.SpMoney)]", size=9, bold=True, align="right", format="money"),
        text(0, 5.5, 26, 4, "实收：￥[PosReceived]", size=8, format="money"),
        text(26, 5.5, 27, 4, "找零：￥[PosChange]", size=8, align="right", format="money"),
        line(0, 10, w, 10, width=0.2, style="dash"),
        text(0, 10.5, w, 4, "电话：[CompanyPhone]", size=8),
        text(0, 14.5, w, 4, "地址：[CompanyAddress]", size=8, wrap=True),
        text(0, 19, w, 5, "谢谢惠顾，欢迎再次光临!", size=9, align="center"),
    ]
    write("前台小票", report("前台小票", dict(width=57, height="auto", margin_left=2, margin_right=2,
                                               margin_top=2, margin_bottom=4),
                             [band("title", 28.5, title), band("detail", 12, detail, grow=True),
                              band("summary", 33.5, summary)], size=8))


# ------------------------------------------------------------------- labels

ROLL = dict(width=40, height=30, margin=1.5)


def label(name, title, items, page=ROLL, columns=None):
    kw = {}
    content_h = page["height"] - 2 * page["margin"] if "height" in page else None
    if columns:
        kw = dict(columns=columns[0], column_width=columns[1], column_gap=0)
        content_h = columns[2]
    write(name, report(title, page, [band("detail", content_h, items, **kw)]))


def labels():
    w = 37
    price = "零售价：￥[从表.SpPosPrice]"
    label("条码", "条码标签", [
        barcode(0, 2, w, 20, "[从表.SpSN]", type="auto", size=8),
        text(0, 22.5, w, 4, "[从表.SpCode]", size=7, align="center"),
    ])
    label("条码名称", "条码+名称标签", [
        text(0, 0, w, 5, "[从表.SpName]", size=9, bold=True, align="center", shrink_to_fit=True),
        barcode(0, 5.5, w, 18, "[从表.SpSN]", type="auto", size=7),
        text(0, 23, w, 4, "款号：[从表.SpCode]", size=7, align="center"),
    ])
    label("条码尺码", "条码+尺码标签", [
        text(0, 0, w, 5, "尺码：[从表.SpSize]  颜色：[从表.SpColor]", size=8, bold=True, align="center"),
        barcode(0, 5.5, w, 18, "[从表.SpSN]", type="auto", size=7),
        text(0, 23, w, 4, "款号：[从表.SpCode]", size=7, align="center"),
    ])
    label("条码名称单价", "条码+名称+单价标签", [
        text(0, 0, w, 5, "[从表.SpName]", size=9, bold=True, align="center", shrink_to_fit=True),
        barcode(0, 5, w, 16.5, "[从表.SpSN]", type="auto", size=7),
        text(0, 22, w, 5, price, size=9, bold=True, align="center", format="price"),
    ])
    label("条码名称尺码单价", "条码+名称+尺码+单价标签", [
        text(0, 0, w, 5, "[从表.SpName]", size=8.5, bold=True, align="center", shrink_to_fit=True),
        text(0, 5, w, 3.5, "颜色：[从表.SpColor]  尺码：[从表.SpSize]", size=7.5, align="center"),
        barcode(0, 8.5, w, 14, "[从表.SpSN]", type="auto", size=7),
        text(0, 22.5, w, 4.5, price, size=8.5, bold=True, align="center", format="price"),
    ])
    # Standard labels: an A4 sheet of 3 × 8 labels of 70 × 37 mm, edge to edge. The
    # sheet is laid out from the paper's edge so that the pitch is exactly the
    # labels'; what is printed keeps 4.5 mm from every edge of the paper, inside
    # what office printers reach.
    lw, lh, inset, top = 70, 37, 5, 4
    cw = lw - 2 * inset
    label("标准标签", "标准标签", [
        text(inset, top, cw, 4.6, "[CompanyName]", size=9, bold=True, align="center"),
        line(inset, top + 5, inset + cw, top + 5, width=0.15),
        text(inset, top + 5.3, cw, 4, "品名：[从表.SpName]", size=8, shrink_to_fit=True),
        text(inset, top + 9.3, 38, 4, "款号：[从表.SpCode]", size=8),
        text(inset + 38, top + 9.3, cw - 38, 4, "零售价", size=8, align="right"),
        text(inset, top + 13.3, 38, 4.5, "颜色：[从表.SpColor]  尺码：[从表.SpSize]", size=8),
        text(inset + 38, top + 13.3, cw - 38, 4.5, "￥[从表.SpPosPrice]", size=11, bold=True, align="right",
             format="price"),
        barcode(inset + 4, top + 18.3, cw - 8, 10.7, "[从表.SpSN]", type="auto", size=7),
    ], page=dict(size="A4", margin_left=0, margin_right=0, margin_top=0.5, margin_bottom=0.5),
        columns=(3, lw, lh))

# ------------------------------------------------------------ sales analysis

A4_LANDSCAPE = dict(A4, orientation="landscape")


def sales_chart(width, kind, label, value, title, top=None):
    """The chart under a sales report's totals: the money column over the rows."""
    return chart(0, 2, width, 80, label, value, type=kind, dataset="从表", top=top, title=title, format="money")


def sales_report(name, title, page, cols, summed, chart_item=None):
    """A table of the report's rows under the company, title and period, its totals
    at the end, and the chart after them on the last page."""
    width = sum(c[2] for c in cols)
    bands = [
        band("pageheader", 22, [
            text(0, 0, width, 8, "[CompanyName]", size=15, bold=True, align="center"),
            text(0, 8, width, 6.5, title, size=13, bold=True, align="center"),
            text(0, 15.5, width, 5, "统计期间：[Format(bBeginDate, 'yyyy-MM-dd')] 至 [Format(bEndDate, 'yyyy-MM-dd')]"),
        ]),
        band("header", HEAD_H, columns_header(cols)),
        band("detail", ROW_H, columns_row(cols), grow=True),
        band("footer", HEAD_H, totals_row(cols, summed)),
    ]
    if chart_item:
        bands.append(band("summary", 84, [chart_item]))
    bands.append(band("pagefooter", 5, [
        line(0, 0.5, width, 0.5, width=0.1),
        text(0, 0.8, width * 0.6, 4, "打印日期：[Format(Date, 'yyyy-MM-dd')]", size=7.5),
        text(width * 0.6, 0.8, width * 0.4, 4, "第 [Page] 页 / 共 [TotalPages] 页", size=7.5, align="right"),
    ]))
    write(name, report(title, page, bands))


def sales_reports():
    qty, money = ("总销售数量", "[从表.总销售数量]", 60, "count", "right"), ("总销售金额", "[从表.总销售金额]", 70, "money", "right")
    for name, title, label, fmt, kind in (("日销售报表", "每日销售报表", "日期", "date", "line"),
                                         ("月度销售报表", "月度销售报表", "月份", None, "bar"),
                                         ("年终销售报表", "年终销售报表", "年份", None, "bar")):
        cols = [(label, "[从表.%s]" % label, 60, fmt, "center"), qty, money]
        sales_report(name, title, A4, cols, ["总销售数量", "总销售金额"],
                     sales_chart(190, kind, "[从表.%s]" % label, "[从表.总销售金额]", "总销售金额"))

    def col(caption, w, fmt=None, align="left"):
        return (caption, "[从表.%s]" % caption, w, fmt, align)

    figures = lambda *items: [col(c, w, f, "right") for c, w, f in items]
    ranking = [col("客户简码", 30), col("客户名称", 70), col("审核状态", 24, align="center")] + \
        figures(("销售量", 30, "count"), ("销售额", 36, "money"))
    sales_report("客户销售排行榜", "客户销售排行榜", A4, ranking, ["销售量", "销售额"],
                 sales_chart(190, "bar", "[从表.客户名称]", "[从表.销售额]", "销售额", top=20))
    goods = [col("款号款式", 30), col("商品名称", 50), col("规格型号", 22), col("单位", 12, align="center"),
             col("颜色", 16, align="center"), col("尺码", 14, align="center")] + \
        figures(("销售总数量", 24, "count"), ("销售总金额", 28, "money"), ("平均成本", 22, "money"),
                ("销售总成本", 28, "money"), ("商品利润", 31, "money"))
    sales_report("商品销售利润", "商品利润统计报表", A4_LANDSCAPE, goods,
                 ["销售总数量", "销售总金额", "平均成本", "销售总成本", "商品利润"],
                 sales_chart(277, "bar", "[从表.款号款式]", "[从表.商品利润]", "商品利润", top=20))
    customers = [col("往来单位编码", 30), col("往来单位名称", 70), col("联系人", 25), col("联系电话", 34)] + \
        figures(("销售总数量", 26, "count"), ("销售总金额", 32, "money"), ("销售总成本", 30, "money"),
                ("客户利润", 30, "money"))
    sales_report("客户销售利润", "客户利润统计报表", A4_LANDSCAPE, customers,
                 ["销售总数量", "销售总金额", "销售总成本", "客户利润"])
    employees = [col("工号", 20), col("姓名", 30), col("联系电话", 30)] + \
        figures(("销售总数量", 25, "count"), ("销售总金额", 30, "money"), ("销售总成本", 28, "money"),
                ("员工利润", 27, "money"))
    sales_report("职员销售利润", "员工销售利润统计", A4, employees, ["销售总数量", "销售总金额", "销售总成本", "员工利润"])
    for cols, width in ((ranking, 190), (goods, 277), (customers, 277), (employees, 190)):
        assert sum(c[2] for c in cols) == width, (cols, width)


# ------------------------------------------------------- document detail reports
# The twelve detail reports of the 报表 menu print the page's rows (从表, fields as
# the page's query names them) with the period the page asked for. Wide kinds go
# on A4 landscape; the column header repeats on every page.

A4_LANDSCAPE = dict(A4, orientation="landscape")
NUMERIC = {"count", "price", "money"}


def detail_columns(fields):
    """(caption, field, width, format) -> the column tuples of columns_header/row."""
    cols = []
    for caption, field, w, fmt in fields:
        align = "right" if fmt in NUMERIC else ("center" if fmt == "date" or w <= 12 else "left")
        cols.append((caption, "[从表.%s]" % field, w, fmt, align))
    return cols


def detail_report(name, title, page, fields, summed):
    cols = detail_columns(fields)
    width = sum(c[2] for c in cols)
    usable = 277 if page.get("orientation") == "landscape" else 190
    assert width == usable, (name, width, usable)
    head = [
        text(0, 0, width, 8, "[CompanyName]", size=15, bold=True, align="center"),
        text(0, 8, width, 6.5, title, size=13, bold=True, align="center"),
        text(0, 15.5, width, 5, "统计期间：[Format(bBeginDate, 'yyyy-MM-dd')] 至 [Format(bEndDate, 'yyyy-MM-dd')]"),
    ]
    # The totals: the label spans the columns before the first summed one.
    fields = {c[0]: f for c, f in zip(cols, (s[1] for s in fields))}
    first = min(i for i, c in enumerate(cols) if c[0] in summed)
    span = sum(c[2] for c in cols[:first])
    totals, x = [text(0, 0, span, HEAD_H, "合  计", align="center", bold=True, border="all")], span
    for caption, _, w, fmt, _ in cols[first:]:
        content = "[Sum(从表.%s)]" % fields[caption] if caption in summed else ""
        totals.append(text(x, 0, w, HEAD_H, content, align="right", bold=True, border="all", format=fmt))
        x += w
    write(name, report(title, page, [
        band("pageheader", 22, head),
        band("header", HEAD_H, columns_header(cols)),
        band("detail", ROW_H, columns_row(cols), grow=True),
        band("footer", HEAD_H, totals),
        band("pagefooter", 5, [text(0, 0, width, 5, "第 [Page] 页 / 共 [TotalPages] 页", align="right", size=8)]),
    ]))


def trading_detail(name, title, unit, man, qty, price, money):
    detail_report(name, title, A4_LANDSCAPE, [
        ("单据编号", "BillCode", 34, None), ("业务日期", "dDate", 20, "date"), (unit, "TheUnit", 29, None),
        ("经手人", man, 16, None), ("款号款式", "SpCode", 26, None), ("商品名称", "SpName", 36, None),
        ("规格型号", "SpKg", 18, None), ("颜色", "SpColor", 12, None), ("尺码", "SpSize", 12, None),
        ("单位", "SpDw", 10, None), (qty, "SpQty", 16, "count"), (price, "SpPrice", 17, "price"),
        ("折扣", "JK", 11, None), (money, "SpMoney", 20, "money"),
    ], [qty, money])


def warehouse_detail(name, title, man, type_label):
    detail_report(name, title, A4_LANDSCAPE, [
        ("单据编号", "BillCode", 34, None), ("业务日期", "dDate", 20, "date"), (type_label, "InOutType", 18, None),
        ("经手人", man, 16, None), ("款号款式", "SpCode", 26, None), ("商品名称", "SpName", 34, None),
        ("规格型号", "SpKg", 18, None), ("颜色", "SpColor", 12, None), ("尺码", "SpSize", 12, None),
        ("单位", "SpDw", 10, None), ("数量", "SpQty", 16, "count"), ("单价", "SpPrice", 17, "price"),
        ("金额", "SpMoney", 20, "money"), ("备注", "SpNote", 24, None),
    ], ["数量", "金额"])


def fee_detail(name, title, man, money):
    detail_report(name, title, A4, [
        ("单据编号", "BillCode", 36, None), ("业务日期", "dDate", 22, "date"), ("经手人", man, 18, None),
        ("费用项目", "FeeName", 36, None), (money, "FeeMoney", 24, "money"), ("银行名称", "BankName", 24, None),
        ("备注", "FeeNote", 30, None),
    ], [money])


def settlement_detail(name, title, unit, man, amount):
    detail_report(name, title, A4, [
        ("单据编号", "BillCode", 34, None), ("业务日期", "dDate", 20, "date"), (unit, "TheUnit", 30, None),
        ("经手人", man, 16, None), ("业务单据号", "BusBillCode", 34, None), ("单据类型", "BillType", 18, None),
        (amount, "ThisGet", 22, "money"), ("备注", "GetNote", 16, None),
    ], [amount])


def detail_reports():
    trading_detail("销售出货明细", "销售出库明细报表", "客户", "SXMan", "销售数量", "单价", "销售金额")
    trading_detail("销售退货明细", "销售退货明细报表", "客户", "SXMan", "退货数量", "单价", "退货金额")
    trading_detail("采购进货明细", "采购入库明细报表", "供应商", "JHMan", "采购数量", "采购价格", "采购金额")
    trading_detail("采购退货明细", "采购退货明细报表", "供应商", "THMan", "退货数量", "退货价格", "退货金额")
    warehouse_detail("入库明细", "其它入库明细报表", "RKMan", "入库类型")
    warehouse_detail("出库明细", "其它出库明细报表", "CKMan", "出库类型")
    detail_report("盘点明细", "库存盘点明细报表", A4_LANDSCAPE, [
        ("单据编号", "BillCode", 34, None), ("业务日期", "dDate", 20, "date"), ("经手人", "PDMan", 16, None),
        ("款号款式", "SpCode", 26, None), ("商品名称", "SpName", 36, None), ("规格型号", "SpKg", 18, None),
        ("颜色", "SpColor", 12, None), ("尺码", "SpSize", 12, None), ("单位", "SpDw", 10, None),
        ("系统库存", "SpSysQty", 18, "count"), ("实际库存", "SpPDQty", 18, "count"),
        ("损溢数量", "SpQty", 18, "count"), ("备注", "SpNote", 39, None),
    ], ["损溢数量"])
    detail_report("调拨明细", "仓库调拨明细报表", A4_LANDSCAPE, [
        ("单据编号", "BillCode", 34, None), ("业务日期", "dDate", 20, "date"), ("调出仓", "OutCKName", 20, None),
        ("调入仓", "InCKName", 20, None), ("经手人", "DBMan", 16, None), ("商品编码", "SpCode", 26, None),
        ("商品名称", "SpName", 34, None), ("颜色", "SpColor", 12, None), ("尺码", "SpSize", 12, None),
        ("单位", "SpDw", 10, None), ("调拨数量", "SpQty", 16, "count"), ("单价", "SpPrice", 17, "price"),
        ("金额", "SpMoney", 20, "money"), ("备注", "SpNote", 20, None),
    ], ["调拨数量", "金额"])
    fee_detail("收入明细", "收入单据明细报表", "SRMan", "收入金额")
    fee_detail("支出明细", "支出单据明细报表", "ZCMan", "支出金额")
    settlement_detail("收款单明细", "销售收款单明细报表", "客户", "SKMan", "收款抵账金额")
    settlement_detail("付款单明细", "采购付款单明细报表", "供应商", "FKMan", "付款抵账金额")


# --------------------------------------------------- document statistics

# One layout per kind and grouping (<kind>_按供应商 ...): the page hands over the
# rows of the grouping it shows, whose columns are named as on screen. 主表 holds
# 报表名称, 报表类型 and 单据范围; the period comes in bBeginDate and bEndDate.
COUNT_WIDTH = 190


def count_columns(grouping, codes, totals):
    """The columns of a grouping, the goods or partner name taking what is left."""
    figures = [(t, "[从表.%s]" % t, 28 if len(totals) == 1 else 24, "count" if "数量" in t else "money", "right")
               for t in totals]
    if grouping == "partner":
        cols = [("序号", "[Line]", 10, None, "center"),
                (codes[0], "[从表.%s]" % codes[0], 32, None, "left"),
                (codes[1], "[从表.%s]" % codes[1], 0, None, "left")]
    elif grouping == "handler":
        cols = [("序号", "[Line]", 10, None, "center"), ("经手人", "[从表.经手人]", 0, None, "left")]
    else:
        cols = [("序号", "[Line]", 9, None, "center"),
                (codes[0], "[从表.%s]" % codes[0], 26, None, "left"),
                ("商品名称", "[从表.商品名称]", 0, None, "left"),
                ("规格型号", "[从表.规格型号]", 18, None, "left"),
                ("单位", "[从表.单位]", 9, None, "center"),
                ("尺码", "[从表.尺码]", 11, None, "center"),
                ("颜色", "[从表.颜色]", 13, None, "center")]
    cols += figures
    rest = COUNT_WIDTH - sum(c[2] for c in cols)
    cols = [(c[0], c[1], rest if c[2] == 0 else c[2], c[3], c[4]) for c in cols]
    assert sum(c[2] for c in cols) == COUNT_WIDTH, cols
    return cols


def count_report(name, title, cols, totals):
    w = COUNT_WIDTH
    page_header = [
        text(0, 0, w, 8, "[CompanyName]", size=15, bold=True, align="center"),
        text(0, 8, w, 6.5, title, size=13, bold=True, align="center"),
        line(w / 2 - 25, 14.7, w / 2 + 25, 14.7, width=0.3),
        text(0, 16, w * 0.45, 5, "统计期间：[bBeginDate] 至 [bEndDate]", format="date"),
        text(w * 0.45, 16, w * 0.3, 5, "报表类型：[主表.报表类型]", align="center"),
        text(w * 0.75, 16, w * 0.25, 5, "统计范围：[主表.单据范围]", align="right"),
    ]
    bands = [
        band("pageheader", 22, page_header),
        band("header", HEAD_H, columns_header(cols)),
        band("detail", ROW_H, columns_row(cols), grow=True),
        band("footer", HEAD_H, totals_row(cols, totals)),
        band("summary", 7, [text(0, 1, w, 5, "共 [Count(从表.%s)] 条记录" % totals[0], size=8)]),
        band("pagefooter", 5, [
            line(0, 0.5, w, 0.5, width=0.1),
            text(0, 0.8, w * 0.5, 4, "打印日期：[Date]", size=7.5, format="date"),
            text(w * 0.5, 0.8, w * 0.5, 4, "第 [Page] 页 / 共 [TotalPages] 页", size=7.5, align="right"),
        ]),
    ]
    write(name, report(title, A4, bands))


COUNT_KINDS = [
    # (template, title, partner grouping and columns, goods code column, totals)
    ("采购入库统计", "采购入库单统计报表", ("按供应商", ["供应商编码", "供应商名称"]), "款式款号", ["采购总数量", "采购总金额"]),
    ("采购退货统计", "采购退货单统计报表", ("按供应商", ["供应商编码", "供应商名称"]), "款式款号", ["退货总数量", "退货总金额"]),
    ("销售出库统计", "销售出库单统计报表", ("按销售客户", ["客户编码", "客户名称"]), "款式款号", ["销售总数量", "销售总金额"]),
    ("销售退货统计", "销售退货单统计报表", ("按销售客户", ["客户编码", "客户名称"]), "款式款号", ["退货总数量", "退货总金额"]),
    ("其它入库统计", "其它入库单统计报表", None, "款式款号", ["入库总数量", "入库总金额"]),
    ("其它出库统计", "其它出库单统计报表", None, "款式款号码", ["出库总数量", "出库总金额"]),
    ("收款统计", "销售收款单统计报表", ("按销售客户", ["客户编码", "客户名称"]), None, ["收款总额"]),
    ("付款统计", "采购付款单统计报表", ("按供应商", ["供应商编码", "供应商名称"]), None, ["付款总额"]),
]


def count_reports():
    for name, title, partner, code, totals in COUNT_KINDS:
        if partner:
            count_report("%s_%s" % (name, partner[0]), title, count_columns("partner", partner[1], totals), totals)
        count_report(name + "_按经手人", title, count_columns("handler", [], totals), totals)
        if code:
            count_report(name + "_按商品", title, count_columns("goods", [code], totals), totals)


if __name__ == "__main__":
    main()
    sales_reports()
    detail_reports()
    count_reports()
