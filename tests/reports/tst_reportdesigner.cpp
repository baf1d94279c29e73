// The designer without its window: the template writer against every delivered
// template, the undo stack, the arithmetic of the mouse and keys, and saving.
#include "designdocument.h"
#include "designfields.h"
#include "reportfixtures.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reporttemplatewriter.h"
#include "resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="样张">
  <page size="A5" orientation="landscape" margin="6"/>
  <font family="WenQuanYi Micro Hei" size="9"/>
  <band type="title" height="20">
    <text x="0" y="0" w="80" h="8" size="14" bold="true" align="center">[CompanyName]</text>
    <text x="0" y="10" w="40" h="5" border="all" padding="2" fill="#eeeeee">单号：[主表.BillCode]</text>
    <line x1="0" y1="18" x2="80" y2="18" width="0.3" style="dash"/>
  </band>
  <band type="detail" height="6">
    <text x="0" y="0" w="30" h="6" format="money" align="right">[从表.金额]</text>
    <barcode x="32" y="0" w="40" h="6" type="ean13" show-text="false">[从表.款号款式]</barcode>
  </band>
</report>
)";

ReportTemplate sample()
{
    return ReportTemplate::parse(Sample);
}

// The written XML of the current template serves as a comparable snapshot of the document's state.
QByteArray xmlOf(const DesignDocument &doc)
{
    return ReportTemplateWriter::write(doc.reportTemplate());
}

// This prints the template in the file with header XS-001 for 客户甲 at 100, two trading lines and a
// company name, and returns the plain text.
QString printed(const QString &file, const QString &root)
{
    ReportEngine engine(ReportTemplate::load(file, root));
    engine.setDataset(Fixtures::tradingHeader(QStringLiteral("XS-001"), QStringLiteral("客户甲"), Money(100)));
    engine.setDataset(Fixtures::tradingLines(2));
    engine.setVariable(QStringLiteral("CompanyName"), QStringLiteral("翎拓服饰"));
    return engine.prepare().plainText();
}

} // namespace

class TestReportDesigner : public QObject
{
    Q_OBJECT

private slots:
    void everyDeliveredTemplateSurvivesTheWriter_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(Resources::path(QStringLiteral("Reports")));
        const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // Requiring more than 30 files keeps a missing or empty directory from passing with no
        // rows.
        QVERIFY(files.size() > 30);
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void everyDeliveredTemplateSurvivesTheWriter()
    {
        QFETCH(QString, file);
        // The template's own directory is passed as root both to load and to parse the written
        // text.
        const QString root = QFileInfo(file).absolutePath();
        const ReportTemplate original = ReportTemplate::load(file, root);
        const QByteArray written = ReportTemplateWriter::write(original);
        const ReportTemplate back = ReportTemplate::parse(written, root);
        QString difference;
        QVERIFY2(ReportTemplateWriter::equivalent(original, back, &difference), qPrintable(difference));
        // Written once more, the text stays the same: nothing drifts with every save.
        QCOMPARE(ReportTemplateWriter::write(back), written);
    }

    void writerLeavesOutDefaultsAndKeepsExpressions()
    {
        const QByteArray xml = ReportTemplateWriter::write(sample());
        const QString text = QString::fromUtf8(xml);
        QVERIFY(text.contains(QStringLiteral("<page size=\"A5\" orientation=\"landscape\" margin=\"6\"/>")));
        // The attributes come out in the order x, y, w, h, border, padding, fill, and the ones
        // left at their defaults are not written.
        QVERIFY(text.contains(QStringLiteral(
            "<text x=\"0\" y=\"10\" w=\"40\" h=\"5\" border=\"all\" padding=\"2\" fill=\"#eeeeee\">单号：[主表.BillCode]</text>")));
        QVERIFY(text.contains(QStringLiteral("<band type=\"detail\" height=\"6\">")));
        QVERIFY(!text.contains(QStringLiteral("dataset=")));
        // Characters XML gives a meaning are escaped, and read back as written.
        ReportTemplate t = sample();
        auto o = std::make_shared<ReportObject>(*t.bands[0].objects[0]);
        // This source holds <, >, &, quotes and the [[ escape, all of which must survive writing
        // and reading.
        o->source = QStringLiteral("[IIf(主表.BillMoney <> 0 and 1 < 2, '有&无', '')] [[备注]");
        // text is re-parsed from the new source so that the source and the parsed parts agree.
        o->text = ReportExpr::parseText(o->source);
        t.bands[0].objects[0] = o;
        const ReportTemplate back = ReportTemplate::parse(ReportTemplateWriter::write(t));
        QCOMPARE(back.bands[0].objects[0]->source, o->source);
        QVERIFY(ReportTemplateWriter::equivalent(t, back));
    }

    void writerRebuildsTextFromParsedExpressions()
    {
        // An object made in code carries no source text: its parts are written back.
        ReportTemplate t = sample();
        auto o = std::make_shared<ReportObject>(*t.bands[0].objects[1]);
        // This covers unary minus, a function call, a quoted field name, not/or, a doubled quote
        // and [[. With source cleared, the writer can only write the parsed parts.
        o->text = ReportExpr::parseText(QStringLiteral("合计[[元]：[-Sum(从表.金额) * 2 + 1] [主表.\"Bill Code\"] [not (1 = 2) or 'a''b' = '']"));
        o->source.clear();
        t.bands[0].objects[1] = o;
        QString difference;
        QVERIFY2(ReportTemplateWriter::equivalent(t, ReportTemplate::parse(ReportTemplateWriter::write(t)), &difference),
                 qPrintable(difference));
    }

    void unknownObjectsAreKept()
    {
        // An object of a kind this writer does not edit keeps its element and
        // attributes; only its place and size are the designer's.
        ReportTemplate t = sample();
        auto chart = std::make_shared<ReportObject>();
        // Kind 99 is not one the writer edits, so the stored element and attributes are all it has
        // to go on.
        chart->kind = ReportObject::Kind(99);
        chart->element = QStringLiteral("rect");
        chart->attributes = {{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("y"), QStringLiteral("1")},
                             {QStringLiteral("w"), QStringLiteral("5")}, {QStringLiteral("h"), QStringLiteral("5")},
                             {QStringLiteral("fill"), QStringLiteral("#ff0000")}};
        // The rect differs from the x/y/w/h attributes. The output takes 10, 2, 20, 7 from rect
        // and keeps fill unchanged.
        chart->rect = QRectF(10, 2, 20, 7);
        t.bands[0].objects << chart;
        const QString text = QString::fromUtf8(ReportTemplateWriter::write(t));
        QVERIFY2(text.contains(QStringLiteral("<rect x=\"10\" y=\"2\" w=\"20\" h=\"7\" fill=\"#ff0000\"/>")), qPrintable(text));
    }

    void equivalenceNamesTheDifference()
    {
        ReportTemplate a = sample(), b = sample();
        // Bands hold objects by shared pointer, so a changed copy replaces the object instead of
        // editing it in place.
        auto o = std::make_shared<ReportObject>(*b.bands[1].objects[0]);
        o->format = QStringLiteral("0.0");
        b.bands[1].objects[0] = o;
        QString difference;
        QVERIFY(!ReportTemplateWriter::equivalent(a, b, &difference));
        // The message names the band's type, the 1-based object number, the object kind and the
        // property that differs.
        QCOMPARE(difference, QStringLiteral("区域 detail 的第 1 个对象（text）的显示格式"));
    }

    void undoAndRedoWalkThroughEveryState()
    {
        // states[0] is the template as loaded. Each of the eight edits below pushes one undo
        // command, so the stack holds states.size() - 1 = 8.
        DesignDocument doc;
        doc.setTemplate(sample(), {});
        QList<QByteArray> states{xmlOf(doc)};
        // {0, 1} is the 单号 text in the title band.
        doc.setSelection({{0, 1}});
        doc.moveSelection({3, 0}, DesignGeometry::Grid);
        states << xmlOf(doc);
        doc.resizeSelection({2, 1});
        states << xmlOf(doc);
        doc.changeSelection(QStringLiteral("对齐"), [](ReportObject &o) { o.align = Qt::AlignRight | Qt::AlignVCenter; });
        states << xmlOf(doc);
        doc.setSource(QStringLiteral("单据：[主表.BillCode]"));
        states << xmlOf(doc);
        ReportObject line;
        line.kind = ReportObject::Kind::Rect;
        line.rect = QRectF(1, 1, 10, 4);
        doc.addObject(1, line);
        states << xmlOf(doc);
        // The CompanyName text and the dashed line are deleted together.
        doc.setSelection({{0, 0}, {0, 2}});
        doc.deleteSelection();
        states << xmlOf(doc);
        ReportPage page = doc.reportTemplate().page;
        page.left = 12;
        doc.setPage(page);
        states << xmlOf(doc);
        doc.changeBand(1, QStringLiteral("区域"), [](ReportBand &b) { b.height = 9; });
        states << xmlOf(doc);
        QCOMPARE(doc.undoStack()->count(), states.size() - 1);
        for (int i = states.size() - 2; i >= 0; --i) {
            doc.undoStack()->undo();
            QCOMPARE(xmlOf(doc), states[i]);
        }
        // Undoing everything brings back the loaded template, which counts as unmodified.
        QVERIFY(!doc.isModified());
        for (int i = 1; i < states.size(); ++i) {
            doc.undoStack()->redo();
            QCOMPARE(xmlOf(doc), states[i]);
        }
        // Undo brings the selection of the time back as well.
        doc.undoStack()->setIndex(5);
        QCOMPARE(doc.selection(), (QList<ObjectRef>{{0, 0}, {0, 2}}));
    }

    void keyboardAndMouseMoveAlike()
    {
        // Three presses of → on the millimetre grid, and a drag of 3.2 mm that snaps.
        DesignDocument keys, mouse;
        keys.setTemplate(sample(), {});
        mouse.setTemplate(sample(), {});
        keys.setSelection({{1, 0}});
        for (int i = 0; i < 3; ++i)
            keys.moveSelection({DesignGeometry::Grid, 0}, DesignGeometry::Grid);
        // The drag of 3.2 by 0.3 snaps to 3 by 0 on the grid. That is the same as three key
        // presses, taking the detail text from (0, 0) to (3, 0).
        const QRectF start = mouse.object({1, 0}).rect;
        mouse.setRects({{{1, 0}, DesignGeometry::moved(start, {3.2, 0.3}, DesignGeometry::Grid)}}, QStringLiteral("移动"));
        QCOMPARE(keys.object({1, 0}).rect, QRectF(3, 0, 30, 6));
        QCOMPARE(mouse.object({1, 0}).rect, keys.object({1, 0}).rect);
    }

    void geometry_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QRectF>("expected");
        const int tl = DesignGeometry::TopLeft, br = DesignGeometry::BottomRight, l = DesignGeometry::Left;
        // The rect 10,10,20,5 has its right edge at 30 and bottom at 15. 32.4 snaps to 32 and 15.6
        // to 16, giving 22 by 6.
        QTest::newRow("right-bottom grows, snapped") << br << QPointF(2.4, 0.6) << QRectF(10, 10, 22, 6);
        // The top-left corner goes to 11.2 and 11.2, which snap to 11, shrinking the rect to 19 by
        // 4 while the bottom-right stays put.
        QTest::newRow("top-left moves in") << tl << QPointF(1.2, 1.2) << QRectF(11, 11, 19, 4);
        // Dragging the left edge 40 mm would pass the right edge at 30. It stops at 29.5, keeping
        // a width of 0.5.
        QTest::newRow("left never crosses right") << l << QPointF(40, 0) << QRectF(29.5, 10, 0.5, 5);
    }
    void geometry()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, delta);
        QFETCH(QRectF, expected);
        const QRectF r = DesignGeometry::resized(QRectF(10, 10, 20, 5), DesignGeometry::Handle(handle), delta,
                                                 DesignGeometry::Grid, false);
        QCOMPARE(r, expected);
    }

    void alignAndDistribute()
    {
        // The horizontal spans are 10 to 20, 3 to 7 and 30 to 36. The first rect is the one the
        // others align to.
        const QList<QRectF> rects{{10, 0, 10, 5}, {3, 8, 4, 5}, {30, 20, 6, 2}};
        // Right alignment puts every right edge at 20, the first rect's, so the lefts become 16
        // and 14.
        QCOMPARE(DesignGeometry::align(rects, DesignGeometry::Align::Right),
                 (QList<QRectF>{{10, 0, 10, 5}, {16, 8, 4, 5}, {14, 20, 6, 2}}));
        // The first rect's vertical centre is at 2.5. A height of 5 gives a top of 0, and a height
        // of 2 a top of 1.5.
        QCOMPARE(DesignGeometry::align(rects, DesignGeometry::Align::VCenter),
                 (QList<QRectF>{{10, 0, 10, 5}, {3, 0, 4, 5}, {30, 1.5, 6, 2}}));
        // From 3 to 36 with 20 mm of boxes: two gaps of 6.5 mm, the middle one moved.
        QCOMPARE(DesignGeometry::distribute(rects, Qt::Horizontal),
                 (QList<QRectF>{{13.5, 0, 10, 5}, {3, 8, 4, 5}, {30, 20, 6, 2}}));
        DesignDocument doc;
        doc.setTemplate(sample(), {});
        // The first selected object, {0, 1} at x 0 and 40 wide, is the reference for align.
        doc.setSelection({{0, 1}, {0, 0}});
        doc.align(DesignGeometry::Align::Left);
        QCOMPARE(doc.object({0, 0}).rect.left(), 0.0);
        doc.align(DesignGeometry::Align::SameWidth);
        // SameWidth gives the CompanyName text the reference's width of 40 in place of its 80.
        QCOMPARE(doc.object({0, 0}).rect.width(), 40.0);
    }

    void copyPasteAndOrder()
    {
        DesignDocument doc;
        doc.setTemplate(sample(), {});
        doc.setSelection({{0, 1}, {0, 2}});
        const QByteArray clip = doc.copySelection();
        // Pasting into band 1 appends after its two objects, so the copies become indexes 2 and 3
        // and are selected.
        QVERIFY(doc.paste(clip, 1));
        QCOMPARE(doc.reportTemplate().bands[1].objects.size(), 4);
        QCOMPARE(doc.selection(), (QList<ObjectRef>{{1, 2}, {1, 3}}));
        QCOMPARE(doc.object({1, 2}).source, QStringLiteral("单号：[主表.BillCode]"));
        QCOMPARE(doc.object({1, 2}).padding, 2.0);
        QCOMPARE(doc.object({1, 3}).kind, ReportObject::Kind::Line);
        // Pasted where they came from, the copies are set off so that they show.
        QVERIFY(doc.paste(clip, 0));
        // The 单号 text was at 0, 10. The copy pasted back into band 0 is offset by 2 mm each way,
        // to 2, 12.
        QCOMPARE(doc.object({0, 3}).rect, QRectF(2, 12, 40, 5));
        QString error;
        // XML with no objects is refused, and the reason is reported through the error argument.
        QVERIFY(!doc.paste("<report/>", 0, &error));
        QCOMPARE(error, QStringLiteral("剪贴板中没有报表对象。"));
        doc.setSelection({{0, 0}});
        // Band 0 now has five objects, so bringing {0, 0} to the front moves it to index 4, and
        // the selection follows it.
        doc.reorderSelection(DesignDocument::Order::Front);
        QCOMPARE(doc.object({0, 4}).source, QStringLiteral("[CompanyName]"));
        QCOMPARE(doc.selection(), (QList<ObjectRef>{{0, 4}}));
    }

    void defaultFontCarriesItsObjects()
    {
        DesignDocument doc;
        doc.setTemplate(sample(), {});
        ReportFont f = doc.reportTemplate().font;
        f.size = 10;
        doc.setDefaultFont(f);
        QCOMPARE(doc.object({1, 0}).font.size, 10.0); // printed in the default font
        QCOMPARE(doc.object({0, 0}).font.size, 14.0); // had its own
    }

    void saveRefusesWhatTheEngineCannotRead()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Reports/样张.xml"));
        DesignDocument doc;
        doc.setTemplate(sample(), dir.filePath(QStringLiteral("Reports")));
        QString error;
        // The Reports directory is not created here, yet the save succeeds.
        QVERIFY2(doc.save(file, &error), qPrintable(error));
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        doc.setSelection({{1, 0}});
        // The expression ends in an operator, so the engine cannot parse it.
        doc.setSource(QStringLiteral("[从表.金额 *]"));
        QVERIFY(doc.isModified());
        QVERIFY(!doc.save(file, &error));
        QCOMPARE(error, QStringLiteral("模版第 11 行：表达式“从表.金额 *”有误：表达式不完整"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A refused save leaves the earlier file byte for byte. The directory listing, hidden
        // files included, shows nothing else was left behind.
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("Reports"))).entryList(QDir::Files | QDir::Hidden), QStringList{"样张.xml"});
        // A page whose margins leave no room is refused in the engine's words as well.
        doc.undoStack()->undo();
        ReportPage page = doc.reportTemplate().page;
        // Margins of 200 mm on each side leave no width on an A5 page.
        page.left = page.right = 200;
        doc.setPage(page);
        QVERIFY(!doc.save(file, &error));
        QVERIFY2(error.contains(QStringLiteral("纸张大小或页边距不合理")), qPrintable(error));
    }

    void savedChangeShowsInTheNextPrint()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("Reports"));
        const QString file = root + QStringLiteral("/样张.xml");
        QVERIFY(DesignDocument::saveTemplate(sample(), file, root, nullptr));
        const QString before = printed(file, root);
        QVERIFY(before.contains(QStringLiteral("单号：XS-001")));
        DesignDocument doc;
        doc.setTemplate(ReportTemplate::load(file, root), root);
        doc.setSelection({{0, 1}});
        doc.setSource(QStringLiteral("单据编号：[主表.BillCode]"));
        QVERIFY(doc.save(file, nullptr));
        const QString after = printed(file, root);
        QVERIFY(!after.contains(QStringLiteral("单号：XS-001")));
        QVERIFY(after.contains(QStringLiteral("单据编号：XS-001")));
        // restoreDefault copies the delivered receipt template over the saved file, so its title
        // becomes 前台小票.
        QVERIFY(DesignDocument::restoreDefault(Resources::path(QStringLiteral("Reports/前台小票.xml")), file, nullptr));
        QCOMPARE(ReportTemplate::load(file, root).title, QStringLiteral("前台小票"));
    }

    void fieldList()
    {
        const QList<DesignFields::Dataset> sets
            = DesignFields::datasets({Fixtures::posHeader(QStringLiteral("P1")), Fixtures::posLines()});
        QCOMPARE(sets.size(), 2);
        QCOMPARE(sets[0].name, QStringLiteral("主表"));
        QCOMPARE(sets[0].fields[0].name, QStringLiteral("BillCode"));
        QCOMPARE(sets[0].fields[0].alias, QStringLiteral("单号"));
        // fieldText puts dataset and field in brackets. Field 3 of the POS lines is SpName.
        QCOMPARE(DesignFields::fieldText(sets[1].name, sets[1].fields[3].name), QStringLiteral("[从表.SpName]"));
    }
};

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
