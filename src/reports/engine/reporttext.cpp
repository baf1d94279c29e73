#include "reporttext.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace ReportText {

namespace {
// Text is measured on one fixed fine device, whatever it is printed on later.
constexpr double MeasureDpi = 720;

const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        const int dpm = int(std::lround(MeasureDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

double toMm(double px)
{
    return px * 25.4 / MeasureDpi;
}
} // namespace

QFont font(const ReportFont &f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double lineSpacingMm(const ReportFont &f)
{
    return toMm(QFontMetricsF(font(f), &measureDevice()).lineSpacing());
}

double widthMm(const ReportFont &f, const QString &text)
{
    return toMm(QFontMetricsF(font(f), &measureDevice()).horizontalAdvance(text));
}

QString elide(const ReportFont &f, const QString &text, double width)
{
    return QFontMetricsF(font(f), &measureDevice()).elidedText(text, Qt::ElideRight, width / 25.4 * MeasureDpi);
}

namespace {

const QString &openers()
{
    static const QString s = QStringLiteral("([{（【《〈「『〔［｛“‘");
    return s;
}

const QString &closers()
{
    static const QString s = QStringLiteral(")]}）】》〉」』〕］｝”’");
    return s;
}

// Marks that never begin a line: closing brackets and the punctuation after a word.
bool opensNoLine(QChar c)
{
    static const QString s = QStringLiteral("，。、；：！？,.;:!?%％…·");
    return closers().contains(c) || s.contains(c);
}

// Chinese, Japanese and full-width characters: a line may break between any two.
bool isWide(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF)
        || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

// Index of the bracket that closes the one at `at`, -1 when it is never closed.
qsizetype closingOf(const QString &s, qsizetype at)
{
    const QChar open = s[at];
    const QChar close = closers()[openers().indexOf(open)];
    int depth = 0;
    for (qsizetype i = at; i < s.size(); ++i) {
        if (s[i] == open)
            ++depth;
        else if (s[i] == close && --depth == 0)
            return i;
    }
    return -1;
}

// The pieces a line may break between, each with the spaces that follow it.
QStringList breakPieces(const QString &s)
{
    QStringList pieces;
    QString prefix; // an opening mark with no partner stays with what follows it
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        QString piece;
        if (c.isSpace()) {
            if (pieces.isEmpty())
                prefix += c;
            else
                pieces.last() += c;
            ++i;
            continue;
        }
        if (openers().contains(c)) {
            const qsizetype close = closingOf(s, i);
            if (close < 0) {
                prefix += c;
                ++i;
                continue;
            }
            piece = s.mid(i, close - i + 1);
            i = close + 1;
        } else if (isWide(c) || opensNoLine(c)) {
            piece = c;
            if (c.isHighSurrogate() && i + 1 < s.size())
                piece += s[++i];
            ++i;
        } else {
            const qsizetype from = i;
            while (i < s.size() && !s[i].isSpace() && !isWide(s[i]) && !openers().contains(s[i]))
                ++i;
            piece = s.mid(from, i - from);
        }
        while (i < s.size() && opensNoLine(s[i]) && !s[i].isSpace())
            piece += s[i++];
        pieces << prefix + piece;
        prefix.clear();
    }
    if (!prefix.isEmpty()) {
        if (pieces.isEmpty())
            pieces << prefix;
        else
            pieces.last() += prefix;
    }
    return pieces;
}

// A piece wider than a whole line: a bracketed part opens into its own pieces,
// anything else into characters (closing marks kept with the one before them).
QStringList splitPiece(const QString &piece)
{
    const QString core = piece.trimmed();
    const QString spaces = piece.mid(core.size() + piece.indexOf(core));
    if (core.size() > 2 && openers().contains(core[0])) {
        const qsizetype close = closingOf(core, 0);
        if (close > 1) {
            QStringList inner = breakPieces(core.mid(1, close - 1));
            if (inner.size() > 1) {
                inner.first().prepend(core[0]);
                inner.last() += core.mid(close) + spaces;
                return inner;
            }
        }
    }
    QStringList chars;
    for (qsizetype i = 0; i < core.size(); ++i) {
        if (!chars.isEmpty() && (opensNoLine(core[i]) || core[i].isLowSurrogate()))
            chars.last() += core[i];
        else
            chars << QString(core[i]);
    }
    if (!chars.isEmpty())
        chars.last() += spaces;
    return chars;
}

} // namespace

QStringList wrap(const ReportFont &f, const QString &text, double width)
{
    QStringList out;
    const QFontMetricsF metrics(font(f), &measureDevice());
    const double widthPx = width / 25.4 * MeasureDpi + 1e-3;
    auto fits = [&](const QString &line) { return metrics.horizontalAdvance(line.trimmed()) <= widthPx; };
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.trimmed().isEmpty()) {
            out << QString();
            continue;
        }
        QStringList queue = breakPieces(paragraph);
        QString line;
        while (!queue.isEmpty()) {
            const QString piece = queue.takeFirst();
            if (fits(line + piece)) {
                line += piece;
                continue;
            }
            // A piece that fits a line of its own starts the next line whole.
            if (fits(piece) && !line.trimmed().isEmpty()) {
                out << line.trimmed();
                line = piece;
                continue;
            }
            const QStringList parts = splitPiece(piece);
            if (parts.size() > 1) {
                for (qsizetype i = parts.size() - 1; i >= 0; --i)
                    queue.prepend(parts[i]);
                continue;
            }
            // A single character wider than the line still gets printed.
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
            line = piece;
        }
        out << line.trimmed();
    }
    return out;
}

double fittingSize(const ReportFont &f, const QStringList &lines, double width)
{
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, widthMm(f, line));
    if (widest <= width || widest <= 0)
        return f.size;
    return qMax(f.size / 2, f.size * width / widest * 0.98);
}

Fitted fit(const ReportFont &f, const QString &text, double width, double height, double minSize, int maxLines)
{
    minSize = qMin(minSize, f.size);
    ReportFont at = f;
    auto widest = [&](const QStringList &lines) {
        double w = 0;
        for (const QString &line : lines)
            w = qMax(w, widthMm(at, line));
        return w;
    };
    // One line: the size is worked out, since widths scale with it.
    const QStringList one = text.split(QLatin1Char('\n'));
    if (one.size() == 1) {
        const double w = widthMm(f, text);
        if (w <= width)
            return {one, f.size};
        const double size = std::floor(f.size * width / w * 0.98 * 4) / 4;
        at.size = size;
        if (size >= minSize && widthMm(at, text) <= width)
            return {one, size};
    }
    // Several lines: each size tried from the largest the height allows, in quarter points.
    constexpr double Step = 0.25;
    for (int n = 2; n <= maxLines; ++n) {
        for (double size = f.size; size >= minSize - 1e-9; size -= Step) {
            at.size = size;
            if (n * lineSpacingMm(at) > height + 0.05)
                continue;
            const QStringList lines = wrap(at, text, width);
            if (lines.size() <= n && widest(lines) <= width + 1e-6)
                return {lines, size};
        }
    }
    // Too long even then: as many lines as the cell holds at the smallest size, the
    // rest of the text elided into the last.
    at.size = minSize;
    const int n = qBound(1, int((height + 0.05) / lineSpacingMm(at)), maxLines);
    QStringList lines = wrap(at, text, width);
    if (lines.size() > n) {
        qsizetype pos = 0;
        for (int i = 0; i < n - 1; ++i) {
            const qsizetype found = text.indexOf(lines[i], pos);
            pos = found < 0 ? pos : found + lines[i].size();
        }
        const QString rest = QString(text.mid(pos)).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        lines = lines.mid(0, n - 1);
        const QFontMetricsF metrics(font(at), &measureDevice());
        lines << metrics.elidedText(rest, Qt::ElideRight, width / 25.4 * MeasureDpi);
    }
    return {lines, minSize};
}

} // namespace ReportText
