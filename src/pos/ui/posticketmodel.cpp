/*
 * A read-only table model over a ticket it references, not copies. The register edits the ticket
 * directly and then calls `refresh` for a full reset. Cells are read live from the ticket's lines;
 * quantity, price and amount columns are formatted with the masks from `setMasks`. `footer`
 * computes the summary row from the same lines on each call.
 */
#include "posticketmodel.h"

// The ticket is held by reference, so it must outlive the model.
PosTicketModel::PosTicketModel(PosTicket &ticket, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ticket(ticket)
{
}

// No reset is signalled here, so views pick up new masks only on the next repaint or `refresh`.
void PosTicketModel::setMasks(const QString &count, const QString &price, const QString &money)
{
    m_count = count;
    m_price = price;
    m_money = money;
}

void PosTicketModel::refresh()
{
    // A full reset replaces row-level signals because the ticket changes outside the model. Views
    // lose their current index, which `TfrmPos::showTicket` restores.
    beginResetModel();
    endResetModel();
}

int PosTicketModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : int(m_ticket.lines.size());
}

int PosTicketModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PosTicketModel::data(const QModelIndex &index, int role) const
{
    // Guards against rows a view still asks for after the ticket shrank but before `refresh`.
    if (!index.isValid() || index.row() >= m_ticket.lines.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Qty ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Tooltips repeat the display text, so a cut-off name can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const PosLine &l = m_ticket.lines.at(index.row());
    switch (index.column()) {
    case Code: return l.spCode;
    case Name: return l.spName;
    case Kg: return l.spKg;
    case Color: return l.spColor;
    case Size: return l.spSize;
    case Sn: return l.spSn;
    case Dw: return l.spDw;
    case Qty: return l.qty.format(m_count);
    case Price: return l.price.format(m_price);
    // The discount is shown without a mask.
    case Jk: return l.jk.toString();
    case JkPrice: return l.jkPrice.format(m_price);
    case Amount: return l.amount.format(m_money);
    default: return {};
    }
}

QVariant PosTicketModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const QStringList titles{QStringLiteral("款号款式"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                                    QStringLiteral("商品颜色"), QStringLiteral("商品尺码"), QStringLiteral("条形码"),
                                    QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                                    QStringLiteral("折扣"), QStringLiteral("折后价"), QStringLiteral("金额")};
    // Sections past the title list get an empty value.
    return titles.value(section);
}

QString PosTicketModel::footer(int column) const
{
    // Qty, Price, JkPrice and Amount are summed over all lines into one `Money`.
    Money sum;
    for (const PosLine &l : m_ticket.lines) {
        switch (column) {
        case Qty: sum += l.qty; break;
        case Price: sum += l.price; break;
        case JkPrice: sum += l.jkPrice; break;
        case Amount: sum += l.amount; break;
        // Any other column returns on the first line. Code gets the 合计 label and the rest stay
        // blank.
        default: return column == Code ? QStringLiteral("合计") : QString();
        }
    }
    // Qty uses the count mask, Amount the money mask, and both price sums the price mask.
    return sum.format(column == Qty ? m_count : column == Amount ? m_money : m_price);
}
