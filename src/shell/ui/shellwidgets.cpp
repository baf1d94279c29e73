#include "shellwidgets.h"

#include "userdialogs.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace ShellWidgets {

QLabel *banner(const QString &subtitle, QWidget *parent)
{
    QPixmap pix(420, 86);
    QPainter p(&pix);
    QLinearGradient g(0, 0, pix.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    g.setColorAt(1, QColor(0x5c, 0xa8, 0xe0));
    p.fillRect(pix.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(20, 10, 400, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("翎拓服装进销存"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(22, 50, 400, 26), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    p.end();
    auto *label = new QLabel(parent);
    label->setPixmap(pix);
    label->setScaledContents(true);
    label->setFixedHeight(pix.height());
    return label;
}

QLineEdit *passwordEdit(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(20);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return e;
}

void warn(const QString &caption, const QString &text)
{
    userDialogs().message(UserDialogs::Kind::Warning, caption, text);
}

} // namespace ShellWidgets
