#!/usr/bin/env python3
"""Writes the workbooks the spreadsheet import is tested with and the import
templates the program delivers.

    tools/make-sheets.py

Writes tests/masterdata/sheets/{partners,goods,employees}.{xlsx,ods,csv},
tests/masterdata/sheets/dates.xlsx and install/Excel/*.xlsx by itself (the
formats are small zip files of XML), and hands the same contents to
tools/make-sheets-xls.pl for the .xls copies. That script needs Perl's
Spreadsheet::WriteExcel (Debian: libspreadsheet-writeexcel-perl), installed by
hand on the machine that runs this tool; the build and the tests only read the
committed files and never run it.
"""

import datetime
import json
import os
import subprocess
import sys
import zipfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHEETS = os.path.join(ROOT, "tests", "masterdata", "sheets")
TEMPLATES = os.path.join(ROOT, "install", "Excel")

# A cell is a str (text), an int or float (number), a datetime.date (date) or None.
D = datetime.date

PARTNERS = [
    ("往来单位", [
        ["单位编码", "单位名称", "联系人", "参考折扣", "联系电话", "联系地址", "备注"],
        ["K10001", "杭州甲服饰", "张三", 0.9, "13800000001", "杭州市四季青", None],
        ["K10002", "乙商行", "李四", None, "13800000002", None, "老客户"],
        ["K10003", "丙百货", "王五", 0.85, None, "上海", None],
    ]),
    ("说明", [["往来单位资料导入示例：第一张工作表是要导入的数据。"]]),
]

GOODS = [
    ("商品资料", [
        ["商品编码", "商品名称", "商品颜色", "商品尺码", "商品条码", "计量单位", "预设进价", "预设售价", "商品品牌", "备注"],
        ["LT2401", "男士立领夹克", "红色", "M", None, "件", 120, 299, "翎拓", None],
        ["LT2401", "男士立领夹克", "红色", "L", None, "件", 120, 299, "翎拓", None],
        ["LT2401", "男士立领夹克", "黑色", "M", None, "件", 120, 299, "翎拓", None],
        ["LT2402", "女士长款风衣", "驼色", "S", "6901234567892", "件", 210, 499, "翎拓", "新款"],
        ["LT2402", "女士长款风衣", "驼色", "M", "6901234567908", "件", 210, 499, "翎拓", "新款"],
    ]),
]

EMPLOYEES = [
    ("职员", [
        ["工号", "姓名", "联系电话", "联系地址", "入职日期", "备注"],
        ["E1001", "陈小红", "13900000001", "杭州", D(2024, 3, 1), None],
        ["E1002", "刘强", None, None, D(2023, 11, 15), "店长"],
    ]),
]

TEMPLATE_HEADINGS = {
    "商品资料模板": ["商品编码", "商品条码", "商品名称", "商品规格", "商品品牌", "商品颜色", "商品尺码",
                  "计量单位", "预设进价", "预设售价", "备注"],
    "往来单位模板": ["单位编码", "单位名称", "联系人", "参考折扣", "联系电话", "联系地址", "电子邮箱", "传真",
                  "网址", "开户行", "税号", "帐号", "备注"],
    "职员模板": ["工号", "姓名", "联系电话", "联系地址", "入职日期", "备注"],
}

# Fixed time stamp inside the zip files, so a second run writes the same bytes.
STAMP = (2024, 1, 1, 0, 0, 0)


def zwrite(path, parts):
    with zipfile.ZipFile(path, "w") as z:
        for name, data, compress in parts:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
            z.writestr(info, data.encode("utf-8"))


def col_letters(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def serial(d):
    # Excel's day count (the 1900 system); dates here are all after 1900-03-01.
    return (d - D(1899, 12, 30)).days


def text_width(s):
    return sum(2 if ord(ch) > 0x2E80 else 1 for ch in s)


# --- .xlsx --------------------------------------------------------------------

def xlsx(path, sheets, bold_heading=False, widths=False, extra_xfs=None):
    """sheets: [(name, rows)]; a row cell may also be ("num", value, xf) for a
    number in a given cell format (used by the dates workbook)."""
    strings, index = [], {}

    def sst(s):
        if s not in index:
            index[s] = len(strings)
            strings.append(s)
        return index[s]

    custom = [(164, 'yyyy"年"m"月"d"日"'), (165, "yyyy-mm-dd hh:mm"), (166, '"day "0'),
              (167, "[$-804]yyyy/m/d;@"), (168, "[h]:mm:ss"), (169, "0.00_);[Red]\\(0.00\\)")]
    # xf 0 general, 1 bold, 2 built-in date (14), then the dates workbook's formats.
    xfs = ['<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>',
           '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>',
           '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>']
    for fmt in extra_xfs or []:
        xfs.append('<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' % fmt)

    sheet_xml = []
    for name, rows in sheets:
        out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
               'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">']
        ncols = max(len(r) for r in rows)
        out.append('<dimension ref="A1:%s%d"/>' % (col_letters(ncols - 1), len(rows)))
        if widths:
            out.append("<cols>")
            for c in range(ncols):
                w = max(text_width(str(r[c])) for r in rows if c < len(r) and r[c] is not None)
                out.append('<col min="%d" max="%d" width="%d" customWidth="1"/>' % (c + 1, c + 1, max(w + 4, 12)))
            out.append("</cols>")
        out.append("<sheetData>")
        for r, row in enumerate(rows):
            out.append('<row r="%d">' % (r + 1))
            for c, v in enumerate(row):
                ref = "%s%d" % (col_letters(c), r + 1)
                head = ' s="1"' if bold_heading and r == 0 else ""
                if v is None:
                    continue
                if isinstance(v, tuple):
                    out.append('<c r="%s" s="%d"><v>%r</v></c>' % (ref, v[2], v[1]))
                elif isinstance(v, str):
                    out.append('<c r="%s"%s t="s"><v>%d</v></c>' % (ref, head, sst(v)))
                elif isinstance(v, D):
                    out.append('<c r="%s" s="2"><v>%d</v></c>' % (ref, serial(v)))
                else:
                    out.append('<c r="%s"%s><v>%s</v></c>' % (ref, head, v))
            out.append("</row>")
        out.append("</sheetData></worksheet>")
        sheet_xml.append("".join(out))

    n = len(sheets)
    content_types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                     '<Default Extension="xml" ContentType="application/xml"/>'
                     '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                     + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1) for i in range(n))
                     + '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                     '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                     "</Types>")
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            "</Relationships>")
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
                + "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(name), i + 1, i + 1)
                          for i, (name, _) in enumerate(sheets))
                + "</sheets></workbook>")
    wb_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               + "".join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, i + 1) for i in range(n))
               + '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>' % (n + 1)
               + '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>' % (n + 2)
               + "</Relationships>")
    styles = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
              '<numFmts count="%d">' % len(custom)
              + "".join('<numFmt numFmtId="%d" formatCode="%s"/>' % (i, escape(c, {'"': "&quot;"})) for i, c in custom)
              + '</numFmts>'
              '<fonts count="2"><font><sz val="11"/><name val="宋体"/></font><font><b/><sz val="11"/><name val="宋体"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="%d">%s</cellXfs>'
              '<cellStyles count="1"><cellStyle name="常规" xfId="0" builtinId="0"/></cellStyles>'
              "</styleSheet>") % (len(xfs), "".join(xfs))
    shared = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">'
              % (len(strings), len(strings))
              + "".join("<si><t>%s</t></si>" % escape(s) for s in strings) + "</sst>")
    parts = [("[Content_Types].xml", content_types, True), ("_rels/.rels", rels, True),
             ("xl/workbook.xml", workbook, True), ("xl/_rels/workbook.xml.rels", wb_rels, True)]
    parts += [("xl/worksheets/sheet%d.xml" % (i + 1), x, True) for i, x in enumerate(sheet_xml)]
    parts += [("xl/styles.xml", styles, True), ("xl/sharedStrings.xml", shared, True)]
    zwrite(path, parts)


# --- .ods ---------------------------------------------------------------------

def ods(path, sheets):
    body = []
    for name, rows in sheets:
        body.append('<table:table table:name="%s">' % escape(name))
        for row in rows:
            body.append("<table:table-row>")
            for v in row:
                if v is None:
                    body.append("<table:table-cell/>")
                elif isinstance(v, str):
                    body.append('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                                % escape(v))
                elif isinstance(v, D):
                    body.append('<table:table-cell office:value-type="date" office:date-value="%s">'
                                "<text:p>%s</text:p></table:table-cell>" % (v.isoformat(), v.isoformat()))
                else:
                    body.append('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                                "</table:table-cell>" % (v, v))
            body.append("</table:table-row>")
        body.append("</table:table>")
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"')
    content = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content %s>'
               "<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document-content>"
               % (ns, "".join(body)))
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                "</manifest:manifest>")
    zwrite(path, [("mimetype", "application/vnd.oasis.opendocument.spreadsheet", False),
                  ("META-INF/manifest.xml", manifest, True), ("content.xml", content, True)])


# --- .csv ---------------------------------------------------------------------

def csv_cell(v):
    if v is None:
        return ""
    s = v.isoformat() if isinstance(v, D) else str(v)
    if any(ch in s for ch in ',"\r\n'):
        s = '"' + s.replace('"', '""') + '"'
    return s


def csv(path, sheets):
    # Only the first sheet: a CSV file is one sheet. UTF-8 with a BOM, as Excel saves "CSV UTF-8".
    rows = sheets[0][1]
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + "".join(",".join(csv_cell(v) for v in r) + "\r\n" for r in rows).encode("utf-8"))


def xls(jobs):
    def cell(v):
        if v is None:
            return None
        if isinstance(v, D):
            return {"date": v.isoformat()}
        if isinstance(v, str):
            return {"text": v}
        return {"number": v}
    data = [{"path": p, "bold": bold, "widths": widths,
             "sheets": [{"name": n, "rows": [[cell(v) for v in r] for r in rows]} for n, rows in sheets]}
            for p, sheets, bold, widths in jobs]
    subprocess.run(["perl", os.path.join(ROOT, "tools", "make-sheets-xls.pl")],
                   input=json.dumps(data).encode("utf-8"), check=True)


def main():
    os.makedirs(SHEETS, exist_ok=True)
    os.makedirs(TEMPLATES, exist_ok=True)
    xls_jobs = []
    for base, sheets in (("partners", PARTNERS), ("goods", GOODS), ("employees", EMPLOYEES)):
        stem = os.path.join(SHEETS, base)
        xlsx(stem + ".xlsx", sheets)
        ods(stem + ".ods", sheets)
        csv(stem + ".csv", sheets)
        xls_jobs.append((stem + ".xls", sheets, False, False))

    # Serial numbers under the number formats the reader has to tell apart:
    # xf 3.. use the numFmtIds below (built-in ones and the custom codes above).
    fmts = [14, 22, 20, 164, 165, 166, 167, 168, 169, 31, 0]
    x = {f: 3 + i for i, f in enumerate(fmts)}
    dates = [("日期", [
        ["格式", "值"],
        ["14 短日期", ("num", 45352, x[14])],            # 2024-03-01
        ["22 日期时间", ("num", 45352.5, x[22])],        # 2024-03-01 12:00
        ["20 时间", ("num", 0.75, x[20])],              # 18:00
        ["年月日", ("num", 45352, x[164])],
        ["日期 时:分", ("num", 45352.25, x[165])],      # 2024-03-01 06:00
        ["引号中的 day", ("num", 7, x[166])],           # a number
        ["区域 + 日期", ("num", 45352, x[167])],
        ["[h]:mm:ss", ("num", 1.5, x[168])],            # 36:00:00 elapsed, read as a time
        ["[Red] 数字", ("num", 12.5, x[169])],          # a number
        ["31 中文日期", ("num", 45352, x[31])],
        ["常规", ("num", 45352, x[0])],                 # a number
        ["1900-02-28", ("num", 59, x[14])],
        ["1900-03-01", ("num", 61, x[14])],
        ["1900-01-01", ("num", 1, x[14])],
    ])]
    xlsx(os.path.join(SHEETS, "dates.xlsx"), dates, extra_xfs=fmts)

    for base, headings in TEMPLATE_HEADINGS.items():
        sheets = [(base[:-2], [headings])]
        xlsx(os.path.join(TEMPLATES, base + ".xlsx"), sheets, bold_heading=True, widths=True)
        xls_jobs.append((os.path.join(TEMPLATES, base + ".xls"), sheets, True, True))
    xls(xls_jobs)


if __name__ == "__main__":
    sys.exit(main())
