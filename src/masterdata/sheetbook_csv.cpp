#include "lterror.h"
#include "sheetbook_p.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace SheetBookDetail {

namespace {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Excel in a Chinese Windows saves CSV in the ANSI code page, GBK.
    QStringDecoder gbk("GBK");
    if (gbk.isValid())
        return gbk.decode(bytes);
    return text;
}

// The separator Excel used: the one of comma, semicolon and tab that the first
// line (outside quotes) holds most; a comma when it holds none.
QChar sniffDelimiter(const QString &text)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && (ch == u'\n' || ch == u'\r'))
            break;
        else if (!quoted && ch == u',')
            ++comma;
        else if (!quoted && ch == u';')
            ++semicolon;
        else if (!quoted && ch == u'\t')
            ++tab;
    }
    if (tab > comma && tab >= semicolon)
        return u'\t';
    if (semicolon > comma)
        return u';';
    return u',';
}

} // namespace

QList<SheetTable> readCsv(const QString &path, const QByteArray &bytes)
{
    const QString text = decode(bytes);
    const QChar delim = sniffDelimiter(text);

    RawSheet raw;
    raw.name = QFileInfo(path).completeBaseName();
    int row = 0, col = 0;
    QString field;
    bool quoted = false; // inside a quoted field
    bool fieldDone = false; // a field holds something, or a quote was seen
    auto endField = [&] {
        raw.set(row, col, field.isEmpty() ? QVariant() : QVariant(field));
        if (raw.count > SheetBook::MaxCells)
            throw LtError(tooManyCells(path));
        field.clear();
        fieldDone = false;
        ++col;
    };
    auto endLine = [&] {
        endField();
        ++row;
        col = 0;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == u'"' && field.isEmpty() && !fieldDone) {
            quoted = true;
            fieldDone = true;
        } else if (ch == delim) {
            endField();
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endLine();
        } else {
            // A stray quote or text after a closing quote is kept as typed.
            field += ch;
            fieldDone = true;
        }
    }
    if (!field.isEmpty() || fieldDone || col > 0)
        endLine();
    return { buildTable(path, raw) };
}

} // namespace SheetBookDetail
