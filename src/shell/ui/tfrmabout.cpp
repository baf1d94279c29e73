/*
 * Builds the fixed-size About dialog: the banner, the program name in 18-pixel bold, the version
 * text from GetFileVersionText, and an OK button that accepts.
 */
#include "tfrmabout.h"

#include "common.h"
#include "shellwidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于..."));

    auto *name = new QLabel(QStringLiteral("翎拓服装进销存"), this);
    name->setObjectName(QStringLiteral("lblName"));
    QFont f = name->font();
    f.setPixelSize(18);
    f.setBold(true);
    name->setFont(f);
    auto *version = new QLabel(QStringLiteral("v") + GetFileVersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK also accepts when Enter is pressed.
    btnOK->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ShellWidgets::banner(QStringLiteral("服装仓库进销存软件"), this));
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    // The width is at least 380 while the height follows the layout, so a size hint of 300×200
    // gives a fixed 380×200.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}
