#pragma once

#include "reporttemplate.h"

#include <QFont>
#include <QString>
#include <QStringList>

// How the engine measures and sets text, the same on every device.
namespace ReportText {
// The font an object prints with; hinting is off so that text measures the
// same on screen, paper and PDF.
QFont font(const ReportFont &f);
double lineSpacingMm(const ReportFont &f);
double widthMm(const ReportFont &f, const QString &text);
// The text cut short with "…" to be no wider than `width`; as it is when it fits.
QString elide(const ReportFont &f, const QString &text, double width);
// Breaks the text into lines no wider than `width`: between words and between
// Chinese characters, never before a closing mark, and not inside a bracketed
// part such as "（水洗做旧款）" unless that part alone is wider than a line.
QStringList wrap(const ReportFont &f, const QString &text, double width);
// The point size at which every line fits `width`: the font's own size when it
// fits, never below half of it.
double fittingSize(const ReportFont &f, const QStringList &lines, double width);

// Text set into a cell by fit: its lines and the point size they print at.
struct Fitted
{
    QStringList lines;
    double size = 0;
};
// Sets `text` readably into a cell `width` × `height` mm (a goods name on a small
// label): on one line at the font's size or smaller, down to `minSize`; failing that
// on up to `maxLines` lines, as many as the height holds, at the largest size from
// the font's down to `minSize` that fits them; failing that at `minSize` with the
// last line cut short by "…". Never wider than `width`, unless one character is.
Fitted fit(const ReportFont &f, const QString &text, double width, double height, double minSize, int maxLines);
} // namespace ReportText
