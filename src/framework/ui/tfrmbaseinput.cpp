#include "tfrmbaseinput.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBaseInput::TfrmBaseInput(QWidget *parent)
    : TfrmBaseDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(228, 228, 228));
    setPalette(pal);

    auto *root = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    m_fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->setContentsMargins(16, 16, 16, 8);
    root->addLayout(m_fields);
    root->addStretch(1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    root->addWidget(Bevel1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto makeButton = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("新增(&A)"));
    btnSave = makeButton(QStringLiteral("btnSave"), QStringLiteral("保存(&S)"));
    btnClose = makeButton(QStringLiteral("btnClose"), QStringLiteral("关闭(&C)"));
    root->addLayout(buttons);
    btnAdd->setEnabled(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    edtCode = addEdit(QStringLiteral("edtCode"), QStringLiteral("编码"));
}

QLineEdit *TfrmBaseInput::addEdit(const QString &name, const QString &caption)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(220);
    addField(edit, caption);
    return edit;
}

void TfrmBaseInput::addField(QWidget *field, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setBuddy(field);
    m_fields->addRow(label, field);
}

void TfrmBaseInput::setCaptionOf(QWidget *field, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(m_fields->labelForField(field)))
        label->setText(caption);
}

void TfrmBaseInput::finishTabOrder()
{
    QWidget::setTabOrder(btnSave, btnAdd);
    QWidget::setTabOrder(btnAdd, btnClose);
}
