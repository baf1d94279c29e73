#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>

class QLineEdit;
class QWidget;

// Small pieces the shell's dialogs share.
namespace ShellWidgets {

// The picture strip at the top of the start-up dialogs.
QWidget *banner(const QString &subtitle, QWidget *parent);
QLineEdit *passwordEdit(const QString &objectName, QWidget *parent);
void warn(const QString &caption, const QString &text);

} // namespace ShellWidgets

// The picture strip: a gradient with the program's name and a subtitle.
class Banner : public QWidget
{
    Q_OBJECT
public:
    Banner(const QString &subtitle, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_subtitle;
};

// A label that acts like a link.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *) override { emit clicked(); }
};

// A drop-down list that refreshes its items each time it opens.
class RefreshingComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
signals:
    void aboutToShowPopup();

public:
    void showPopup() override
    {
        emit aboutToShowPopup();
        QComboBox::showPopup();
    }
};
