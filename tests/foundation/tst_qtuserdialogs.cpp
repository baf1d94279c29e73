/*
 * Shows real QMessageBox windows offscreen. It checks that QtUserDialogs::fitCaption makes each
 * box wide enough for its caption in bold and that the text label gets its full size, then saves a
 * screenshot for each row. The second pair of slots puts a lambda in place of the desktop
 * launcher, so DesktopFiles::open can be tested without starting a program. A RecordingDialogs
 * instance captures the warning shown when no program takes the file.
 */
#include "desktopfiles.h"
#include "qtuserdialogs.h"
#include "recordingdialogs.h"
#include "windowtests.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QUrl>

// The Qt message boxes and the hand-over of files to the desktop, offscreen.
class TstQtUserDialogs : public QObject
{
    Q_OBJECT
private slots:
    void boxHoldsCaptionAndText_data();
    void boxHoldsCaptionAndText();
    void desktopOpens_data();
    void desktopOpens();
};

void TstQtUserDialogs::boxHoldsCaptionAndText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("short text") << Captions::Info << QStringLiteral("设置成功。");
    QTest::newRow("question") << Captions::Question << QStringLiteral("退出系统吗？");
    QTest::newRow("long caption") << QStringLiteral("翎拓软件数据导出程序") << QStringLiteral("完成。");
    QTest::newRow("long text") << Captions::Warning
                               << QStringLiteral("没有找到可以打开该文件的程序，请先安装能打开这类文件的软件，"
                                                 "再到下面的位置打开它：\n/home/shop/翎拓/Excel/商品资料管理_20261213.xlsx");
}

void TstQtUserDialogs::boxHoldsCaptionAndText()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    // A Yes/No box with no icon, so its width depends only on the caption, the text and the
    // buttons.
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No);
    QtUserDialogs::fitCaption(box);
    box.show();
    // Geometry is only final once the window is exposed; measuring earlier would read sizes from
    // before layout.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The caption, drawn bold in the title bar, with room left for the bar's buttons.
    QFont bold = box.font();
    bold.setBold(true);
    // 100 pixels is the room kept for the title bar's buttons. On failure the message prints the
    // actual width.
    QVERIFY2(box.width() >= QFontMetrics(bold).horizontalAdvance(caption) + 100, qPrintable(QString::number(box.width())));
    // Every line of the text is shown whole.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    // The label must be at least as wide as its minimum size hint, and at least as tall as
    // heightForWidth needs at that width, so no line is cut.
    QVERIFY(label->width() >= label->minimumSizeHint().width());
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    screenshot(&box, QStringLiteral("msgbox-") + QTest::currentDataTag());
}

void TstQtUserDialogs::desktopOpens_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a program takes it") << true << QStringList {};
    QTest::newRow("no program") << false
                                << QStringList { Captions::Warning + "|" + DesktopFiles::NoProgram.arg("/srv/帮助/index.html") };
}

void TstQtUserDialogs::desktopOpens()
{
    QFETCH(bool, taken);
    QFETCH(QStringList, messages);
    RecordingDialogs dialogs;
    QUrl asked;
    // The launcher records the URL it receives and returns taken as its answer.
    DesktopFiles::setLauncher([&](const QUrl &url) {
        asked = url;
        return taken;
    });
    QCOMPARE(DesktopFiles::open("/srv/帮助/index.html"), taken);
    // An empty function is installed again after the call, because the lambda captures locals by
    // reference and must not outlive them.
    DesktopFiles::setLauncher({});
    // The local path, non-ASCII characters included, reaches the launcher as a file URL.
    QCOMPARE(asked, QUrl::fromLocalFile("/srv/帮助/index.html"));
    QStringList got;
    for (const auto &m : dialogs.messages)
        got << m.caption + "|" + m.text;
    // When a program takes the file there is no message; otherwise there is exactly one warning,
    // with the path filled into NoProgram.
    QCOMPARE(got, messages);
}

QTEST_MAIN(TstQtUserDialogs)
#include "tst_qtuserdialogs.moc"
