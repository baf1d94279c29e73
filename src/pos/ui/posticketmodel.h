#pragma once

#include "posticket.h"

#include <QAbstractTableModel>

// The working sale as the register's grid shows it: one row per line, read-only.
class PosTicketModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Code, Name, Kg, Color, Size, Sn, Dw, Qty, Price, Jk, JkPrice, Amount, ColumnCount };

    PosTicketModel(PosTicket &ticket, QObject *parent = nullptr);
    void setMasks(const QString &count, const QString &price, const QString &money);
    // Call after the ticket changed.
    void refresh();
    // The footer's text of a column: sums of 数量, 单价, 折后价 and 金额.
    QString footer(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    PosTicket &m_ticket;
    QString m_count = QStringLiteral("0.00"), m_price = QStringLiteral("0.00"), m_money = QStringLiteral("0.00");
};
