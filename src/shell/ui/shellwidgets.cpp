/*
 * Builds the shared dialog pieces: a painted banner strip, a masked password field limited to 20
 * characters, and a warning box shown through userDialogs(). The factory functions hand each new
 * widget to its parent, which owns it from then on.
 */
#include "shellwidgets.h"

#include "userdialogs.h"

#include <QLineEdit>
#include <QPainter>

Banner::Banner(const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_subtitle(subtitle)
{
    // The fixed 86-pixel height fits the title band (10 to 50) and the subtitle band (50 to 76).
    setFixedHeight(86);
    setMinimumWidth(420);
}

void Banner::paintEvent(QPaintEvent *)
{
    // Drawn at the dialog's width so the lettering never stretches.
    QPainter p(this);
    // The gradient runs across the current width, so it is repainted to fit whenever the width
    // changes.
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    g.setColorAt(1, QColor(0x5c, 0xa8, 0xe0));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    // Both text rectangles keep a 20-pixel (title) or 22-pixel (subtitle) margin on each side of
    // the width.
    p.drawText(QRect(20, 10, width() - 40, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("翎拓服装进销存"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(22, 50, width() - 44, 26), Qt::AlignLeft | Qt::AlignVCenter, m_subtitle);
}

namespace ShellWidgets {

QWidget *banner(const QString &subtitle, QWidget *parent)
{
    return new Banner(subtitle, parent);
}

QLineEdit *passwordEdit(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(20);
    // The stylesheet property sets the masking character by its code point.
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return e;
}

void warn(const QString &caption, const QString &text)
{
    userDialogs().message(UserDialogs::Kind::Warning, caption, text);
}

} // namespace ShellWidgets
