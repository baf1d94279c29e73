/*
 * Tests Operators::validate's rule that operator names must be unique, once for each backend row
 * that TestDb::addBackendRows adds. Each test gets a fresh account set, adds operators u1 and u2
 * to it, then validates one input in add or edit mode.
 */
#include "operators.h"
#include "testdb.h"

#include <QTest>

// The operator records' checks against what is stored, on both backends.
class TstOperators : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestDb::addBackendRows(); }
    void init();
    // Resetting here closes the account set before the next row or backend starts.
    void cleanup() { m_set.reset(); }

    void namesAreUnique_data();
    void namesAreUnique();

private:
    std::unique_ptr<TestAccountSet> m_set;
};

void TstOperators::init()
{
    m_set = std::make_unique<TestAccountSet>();
    LT_REQUIRE_BACKEND(m_set->ok());
}

void TstOperators::namesAreUnique_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral("系统已存在相同的用户名称“张三”，请重新输入。");
    QTest::newRow("new operator, taken name") << "u3" << "张三" << true << taken;
    // Names are trimmed before they are compared, so " 张三 " clashes with 张三.
    QTest::newRow("new operator, spaces around") << "u3" << " 张三 " << true << taken;
    QTest::newRow("new operator, free name") << "u3" << "王五" << true << "";
    // In edit mode, u2 taking u1's name still clashes.
    QTest::newRow("renamed to a taken name") << "u2" << "张三" << false << taken;
    // In edit mode the operator's own row does not count as a clash.
    QTest::newRow("keeps his own name") << "u1" << "张三" << false << "";
}

void TstOperators::namesAreUnique()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, addMode);
    QFETCH(QString, message);
    Tdm &dm = m_set->dm();
    for (const auto &[c, n] : { std::pair { "u1", "张三" }, std::pair { "u2", "李四" } })
        Operators::add(dm, { c, n, "a", "a", "使用", "", "生日", "0101" });
    const Operators::Input in { code, name, "", "", "使用", "", "问题", "回答" };
    const Login::Outcome out = Operators::validate(dm, in, addMode);
    QCOMPARE(out.message, message);
    // ok must agree with the message: true only when the message is empty.
    QCOMPARE(out.ok, message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(out.focus, Login::Field::Name);
}

// Nothing here shows a widget, so no GUI application is needed.
QTEST_GUILESS_MAIN(TstOperators)
#include "tst_operators.moc"
