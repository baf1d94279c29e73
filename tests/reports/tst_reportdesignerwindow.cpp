// The designer's window offscreen: the canvas under the mouse and the keys, the
// property panel, saving and the default template, the preview on the output's
// data, and the two ways in (the output dialog's "设计报表" and the register's F9)
// with their right. With LTSALE_REPORT_OUT set, a picture of the window is kept there.
#include "accessrights.h"
#include "designcanvas.h"
#include "keptpresenter.h"
#include "operators.h"
#include "posreceipt.h"
#include "recordingdialogs.h"
#include "reportdesign.h"
#include "reportfixtures.h"
#include "reporttemplates.h"
#include "reporttemplatewriter.h"
#include "resources.h"
#include "rights.h"
#include "testdb.h"
#include "tfrmreport.h"
#include "tfrmreportdesigner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds the sales-issue data from three fixture lines and a header. The header's total comes from
// the lines, so `tradingLines` must fill `total` before `tradingHeader` reads it.
ReportData salesData()
{
    Money total;
    ReportDataset lines = Fixtures::tradingLines(3, &total);
    return ReportBinding::bindDatasets(btSXCH, Fixtures::tradingHeader(QStringLiteral("XS.0315-01"),
                                                                       QStringLiteral("杭州四季青"), total), lines);
}

QByteArray contents(const QString &file)
{
    // A file that is missing or cannot be opened reads as an empty array rather than failing the
    // test here.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void mouse(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    // Press and release report the left button as the button that changed, while a move reports
    // none. `buttons` carries what is held down, so a drag's moves still show the left button
    // pressed.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    // `sendEvent` delivers the event at once, so the canvas has handled it before the next call
    // builds the following event.
    QApplication::sendEvent(w, &e);
}

void drag(QWidget *w, const QPointF &from, const QPointF &to)
{
    // A drag is a press, one move to the midpoint, a move to the end point and a release with no
    // button held.
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// Each test gets a fresh account set in `init()` that `cleanup()` drops. The global hooks set for
// a test (opener, control source, current user) are also cleared there, so none carries into the
// next test.
class TestReportDesignerWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAccountSet> m_set;

    DesignContext salesContext()
    {
        // Both the template context and its variables are built from the same settings and data.
        // The two empty date-times leave the report period unset.
        const ReportData data = salesData();
        return ReportDesign::context(m_set->settings(), btSXCH, data,
                                     ReportBinding::variables(m_set->settings(), data, {}, {}));
    }
    // The object of the sales form's page header that shows the bill number.
    static ObjectRef billCodeText(const DesignDocument &doc)
    {
        // Searches bands in order and objects within each band in order, and returns the first
        // object with that exact source. If none matches it returns a default `ObjectRef`, which
        // `windowShowsTheTemplate` rejects through `isValid()`.
        const QList<ReportBand> &bands = doc.reportTemplate().bands;
        for (int b = 0; b < bands.size(); ++b)
            for (int i = 0; i < bands[b].objects.size(); ++i)
                if (bands[b].objects[i]->source == QStringLiteral("单号：[主表.BillCode]"))
                    return {b, i};
        return {};
    }

private slots:
    // Every test slot runs once for each global data row added here.
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init()
    {
        // `init()` builds a new set for every test and gives it the company details.
        // `installMissing` then copies the delivered templates into it, so the sales form has a
        // template file to open.
        m_set = std::make_unique<TestAccountSet>();
        LT_REQUIRE_BACKEND(m_set->ok());
        Fixtures::company(m_set->settings());
        ReportTemplates::installMissing(m_set->settings());
        CurrentUser() = {QStringLiteral("admin"), QStringLiteral("超级管理员")};
        // The lambda reads `CurrentUser()` on each call, not once. Changing the user later in a
        // test, as `designingFollowsItsRight` does, therefore changes which controls are denied.
        AccessRights::setControlSource(
            [](Tdm &dm, const QString &key) { return Rights::deniedControls(dm, CurrentUser().code, key); });
    }
    void cleanup()
    {
        // Puts back the default opener and control source, so a test's recording lambdas, which
        // capture its local variables, are never called after that test ends.
        ReportDesign::setOpener({});
        AccessRights::setControlSource({});
        CurrentUser() = {};
        m_set.reset();
    }

    void windowShowsTheTemplate()
    {
        RecordingDialogs dialogs;
        TfrmReportDesigner w(salesContext());
        QVERIFY(w.loaded());
        w.show();
        const ReportTemplate &t = w.document().reportTemplate();
        auto *bands = w.findChild<QListWidget *>(QStringLiteral("lvBands"));
        // The band list has one row per template band, in template order, with the page header
        // first.
        QCOMPARE(bands->count(), t.bands.size());
        QVERIFY(bands->item(0)->text().startsWith(QStringLiteral("页眉")));
        auto *fields = w.findChild<QTreeWidget *>(QStringLiteral("tvFields"));
        QStringList tops;
        for (int i = 0; i < fields->topLevelItemCount(); ++i)
            tops << fields->topLevelItem(i)->text(0);
        // The field tree lists the three datasets first, then the three variable groups.
        QCOMPARE(tops, (QStringList{"主表", "从表", "空表", "翎拓软件变量", "企业信息", "系统变量"}));
        QCOMPARE(fields->topLevelItem(0)->child(0)->text(1), QStringLiteral("单号"));

        // A click chooses the object under the mouse, and the panel shows it.
        DesignCanvas *canvas = w.canvas();
        const ObjectRef ref = billCodeText(w.document());
        QVERIFY(ref.isValid());
        // `objectArea` is in canvas widget coordinates, so its centre is a point on the object as
        // drawn.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectArea(ref).center().toPoint());
        QCOMPARE(w.document().selection(), QList<ObjectRef>{ref});
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edtText"))->text(), QStringLiteral("单号：[主表.BillCode]"));
        // Ctrl adds the next one to the choice.
        const ObjectRef next{ref.band, ref.index + 1};
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, canvas->objectArea(next).center().toPoint());
        QCOMPARE(w.document().selection(), (QList<ObjectRef>{ref, next}));
        // A frame drawn from the caption of the column header over its first two cells.
        int header = 0;
        // Finds the first column header band. The loop has no bound, so the sales template must
        // have one.
        while (t.bands[header].type != ReportBand::Type::Header)
            ++header;
        const QRectF area = canvas->bandArea(header);
        // The drag starts 5 pixels above the band's top and ends 20 × 3 mm inside it, because
        // `scale()` turns millimetres into pixels. The frame covers the header's first two objects
        // and no others.
        drag(canvas, area.topLeft() + QPointF(1, -5), area.topLeft() + QPointF(20, 3) * canvas->scale());
        QCOMPARE(w.document().selection(), (QList<ObjectRef>{{header, 0}, {header, 1}}));
        // Restores the two-object selection before the optional picture, so the picture shows the
        // chosen bill number.
        w.document().setSelection({ref, next});

        const QString out = qEnvironmentVariable("LTSALE_REPORT_OUT");
        if (!out.isEmpty())
            w.grab().save(out + QStringLiteral("/reportdesigner.png"));
        // No message box may come up anywhere in the test.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void keysAndMouseMoveAlike()
    {
        // Two windows on identical templates, one driven by keys and one by the mouse, so their
        // results can be compared.
        TfrmReportDesigner keys(salesContext()), mouseWindow(salesContext());
        keys.show();
        mouseWindow.show();
        const ObjectRef ref = billCodeText(keys.document());
        const QRectF start = keys.document().object(ref).rect;
        DesignCanvas *canvas = keys.canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectArea(ref).center().toPoint());
        // Each arrow press moves the object by one unit, so three Right presses and one Down give
        // `translated(3, 1)`.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        QCOMPARE(keys.document().object(ref).rect, start.translated(3, 1));

        // The same with the mouse: a drag of a little more than 3 × 1 mm snaps to the grid.
        DesignCanvas *other = mouseWindow.canvas();
        const QPointF from = other->objectArea(ref).center();
        // An offset of 3.3 × 1.2 mm snaps to 3 × 1, the same place the keys reached.
        drag(other, from, from + QPointF(3.3, 1.2) * other->scale());
        QCOMPARE(mouseWindow.document().object(ref).rect, keys.document().object(ref).rect);
        // The whole drag, with its two moves, becomes a single undo step.
        QCOMPARE(mouseWindow.document().undoStack()->count(), 1);

        // Shift sizes; the handle at the bottom right does the same with the mouse.
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        const QPointF handle = other->handlePoint(ref, DesignGeometry::BottomRight);
        // Dragging the handle 2.1 mm snaps to 2, matching the two key presses.
        drag(other, handle, handle + QPointF(2.1, 0) * other->scale());
        QCOMPARE(keys.document().object(ref).rect, start.translated(3, 1).adjusted(0, 0, 2, 0));
        QCOMPARE(mouseWindow.document().object(ref).rect, keys.document().object(ref).rect);

        // Every step undone brings the template back as it was loaded.
        keys.action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(keys.document().object(ref).rect, start.translated(3, 1).adjusted(0, 0, 1, 0));
        // Undoing everything returns to the loaded rect, and the document reports itself
        // unmodified again.
        while (keys.document().undoStack()->canUndo())
            keys.action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(keys.document().object(ref).rect, start);
        QVERIFY(!keys.document().isModified());
    }

    void panelEditsSaveAndRestore()
    {
        RecordingDialogs dialogs;
        const DesignContext context = salesContext();
        // The delivered file is read before any edit, so restoring the default can be compared
        // byte for byte.
        const QByteArray delivered = contents(context.deliveredFile);
        TfrmReportDesigner w(context);
        w.show();
        const ObjectRef ref = billCodeText(w.document());
        w.document().setSelection({ref});
        auto *text = w.findChild<QLineEdit *>(QStringLiteral("edtText"));
        text->setText(QStringLiteral("单据编号：[主表.BillCode]"));
        // `setText` does not emit `editingFinished`, so the signal is sent by hand to push the
        // text into the document.
        emit text->editingFinished();
        // The checkbox applies at once, with no signal sent by hand.
        w.findChild<QCheckBox *>(QStringLiteral("chkBold"))->setChecked(true);
        QCOMPARE(w.document().object(ref).source, QStringLiteral("单据编号：[主表.BillCode]"));
        QVERIFY(w.document().object(ref).font.bold);
        // The trailing " *" in the title marks unsaved changes. A successful save removes it.
        QVERIFY(w.windowTitle().endsWith(QStringLiteral(" *")));
        QVERIFY(w.save());
        QVERIFY(!w.windowTitle().endsWith(QStringLiteral(" *")));
        const ReportTemplate saved = ReportTemplate::load(context.fileName, context.imageRoot);
        // The saved file is reloaded from disk and compared by meaning, not byte for byte.
        QVERIFY(ReportTemplateWriter::equivalent(saved, w.document().reportTemplate()));

        // A wrong expression is refused with the engine's reason; the saved file stays.
        const QByteArray good = contents(context.fileName);
        text->setText(QStringLiteral("单号：[主表.BillCode +]"));
        emit text->editingFinished();
        QVERIFY(!w.save());
        // The refusal message starts with a fixed prefix and the position in the template, and
        // ends with the engine's own reason for the bad expression.
        QVERIFY2(dialogs.lastText().startsWith(QStringLiteral("报表模版没有保存，原来的模版文件保持不变。原因：模版第 ")),
                 qPrintable(dialogs.lastText()));
        QVERIFY(dialogs.lastText().endsWith(QStringLiteral("表达式“主表.BillCode +”有误：表达式不完整")));
        QCOMPARE(contents(context.fileName), good);

        // The delivered template comes back, after a question.
        dialogs.answers << true;
        w.restoreDefault();
        QCOMPARE(contents(context.fileName), delivered);
        QVERIFY(!w.document().isModified());
        // After the restore, the same `ref` finds the original text because the delivered template
        // has the same layout.
        QCOMPARE(w.document().object(ref).source, QStringLiteral("单号：[主表.BillCode]"));
    }

    void previewOnTheOutputsData()
    {
        RecordingDialogs dialogs;
        // `KeptPresenter` keeps the preview's text instead of showing it, so the test can read
        // what was rendered.
        KeptPresenter presenter;
        TfrmReportDesigner w(salesContext());
        w.document().setSelection({billCodeText(w.document())});
        // `setSource` changes the selected object only in the document, without saving.
        w.document().setSource(QStringLiteral("票号 [主表.BillCode]"));
        // Unsaved changes show in the preview, on the data of the output.
        w.action(QStringLiteral("actPreview"))->trigger();
        // `XS.0315-01` is the bill number `salesData` gives the header, so the preview used the
        // output's data.
        QVERIFY2(presenter.text.contains(QStringLiteral("票号 XS.0315-01")), qPrintable(presenter.text));
        QVERIFY(presenter.text.contains(QStringLiteral("纯棉圆领T恤1号")));
        w.document().setSource(QStringLiteral("[Sum(]"));
        presenter.text.clear();
        // A broken expression leaves the presenter empty and raises a message instead of a
        // preview.
        w.preview();
        QVERIFY(presenter.text.isEmpty());
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("预览失败：")));
        // Closing a changed template asks; No leaves the file alone.
        dialogs.answers << false;
        w.reject();
        QCOMPARE(dialogs.messages.last().text, QStringLiteral("报表模版已修改，是否保存？"));
    }

    void insertAlignCopyPaste()
    {
        RecordingDialogs dialogs;
        TfrmReportDesigner w(salesContext());
        DesignDocument &doc = w.document();
        const ObjectRef ref = billCodeText(doc);
        doc.setSelection({ref});
        const int count = doc.reportTemplate().bands[ref.band].objects.size();
        // The barcode goes into the band of the selected object, and the new object becomes the
        // selection.
        w.action(QStringLiteral("actAddBarcode"))->trigger();
        QCOMPARE(doc.reportTemplate().bands[ref.band].objects.size(), count + 1);
        QCOMPARE(doc.object(doc.selection().first()).kind, ReportObject::Kind::Barcode);
        // Dropping a field sets the source of the selected object, here the new barcode.
        w.dropField(QStringLiteral("[主表.BillCode]"));
        QCOMPARE(doc.object(doc.selection().first()).source, QStringLiteral("[主表.BillCode]"));
        doc.setSelection({ref, doc.selection().first()});
        // Left alignment moves the second chosen object to the left edge of the first.
        w.action(QStringLiteral("actAlignLeft"))->trigger();
        QCOMPARE(doc.object(doc.selection()[1]).rect.left(), doc.object(ref).rect.left());
        w.action(QStringLiteral("actCopy"))->trigger();
        // Copying two objects and pasting them gives two more, so the band holds count + 3.
        w.action(QStringLiteral("actPaste"))->trigger();
        QCOMPARE(doc.reportTemplate().bands[ref.band].objects.size(), count + 3);
        // Delete takes two objects, the selection after the paste, leaving the band at count + 1.
        w.action(QStringLiteral("actDelete"))->trigger();
        QCOMPARE(doc.reportTemplate().bands[ref.band].objects.size(), count + 1);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void outputDialogOpensTheDesigner()
    {
        RecordingDialogs dialogs;
        QList<DesignContext> opened;
        // The opener records each context instead of opening a window, so the test sees exactly
        // what would be designed.
        ReportDesign::setOpener([&opened](const DesignContext &c, QWidget *) { opened << c; });
        TfrmReport form(m_set->dm());
        auto *design = form.findChild<QRadioButton *>(QStringLiteral("rbDesign"));
        // The administrator has the design choice enabled.
        QVERIFY(design->isEnabled());
        QVERIFY(form.prepare(btSXCH, Fixtures::tradingHeader("XS.9", "客户乙", Money(10)), Fixtures::tradingLines(2)));
        design->setChecked(true);
        // Choosing design and pressing OK opens the designer once and still accepts the output
        // dialog.
        form.btnOKClick();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(opened[0].fileName, ReportTemplates::fileName(m_set->settings(), btSXCH));
        // The context carries the user's template path and the delivered file to restore from.
        QCOMPARE(opened[0].deliveredFile, Resources::path(QStringLiteral("Reports/销售出货.xml")));
        QCOMPARE(opened[0].datasets.size(), 3); // 主表, 从表, 空表
        QVERIFY(dialogs.messages.isEmpty());
    }

    void registerF9OpensTheReceipt()
    {
        RecordingDialogs dialogs;
        QList<DesignContext> opened;
        ReportDesign::setOpener([&opened](const DesignContext &c, QWidget *) { opened << c; });
        // With its last argument true, the receipt print hands a design context to the opener.
        PosReceipt::print(m_set->dm(), QString(), PosSettings(), true);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].fileName, ReportTemplates::fileName(m_set->settings(), btPos));
        // `value(1)` gives an empty dataset if there is no second one, so a missing lines dataset
        // fails the check rather than crashing.
        QVERIFY(opened[0].datasets.value(1).hasColumn(QStringLiteral("SpName")));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void designingFollowsItsRight()
    {
        RecordingDialogs dialogs;
        int opened = 0;
        ReportDesign::setOpener([&opened](const DesignContext &, QWidget *) { ++opened; });
        Tdm &dm = m_set->dm();
        Operators::add(dm, {QStringLiteral("u1"), QStringLiteral("张三"), QStringLiteral("abc"), QStringLiteral("abc"),
                            QStringLiteral("使用"), {}, {}, {}});
        const ReportData data = salesData();
        // `tryDesign` returns whether the design was allowed. `opened` counts how many times the
        // opener was actually reached.
        auto tryDesign = [&] { return ReportDesign::open(&dm, m_set->settings(), btSXCH, data, {}, nullptr); };
        // The administrator has it from the start.
        QVERIFY(tryDesign());
        QCOMPARE(opened, 1);
        // A new operator has nothing until it is granted: the page, then the control.
        CurrentUser() = {QStringLiteral("u1"), QStringLiteral("张三")};
        // The new operator is refused before any right is granted.
        QVERIFY(!tryDesign());
        // Granting the page right alone is not enough: the control right is still denied, and the
        // message is the control refusal.
        dm.exec(QStringLiteral("UPDATE ZlUserModule SET CanPop = 1 WHERE UserCode = ? AND ModuleEnName = ?"),
                {QStringLiteral("u1"), QStringLiteral("mmSysSet")});
        QVERIFY(!tryDesign());
        QCOMPARE(dialogs.lastText(), AccessRights::controlRefusal());
        dm.exec(QStringLiteral("UPDATE ZlUserModule SET CanPop = 1 WHERE UserCode = ? AND ModuleEnName = ?"),
                {QStringLiteral("u1"), QStringLiteral("rbDesign")});
        // With both rights granted the opener runs. `opened` is 2, which shows the two refusals
        // never reached it.
        QVERIFY(tryDesign());
        QCOMPARE(opened, 2);
    }
};

QTEST_MAIN(TestReportDesignerWindow)
#include "tst_reportdesignerwindow.moc"
