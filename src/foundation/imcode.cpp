/*
 * Builds the quick-search code of a text by encoding it as GBK and walking the bytes. For a
 * double-byte character it appends the first letter, or the whole syllable, of its reading from
 * the syllable tables. The numbered-symbol, full-width and Greek rows are handled separately.
 * Digits and letters among single-byte characters pass through upper-cased, and KeepAllSingleByte
 * keeps every single-byte character. The output holds only single-byte characters, so cutting it
 * to maxLength never splits a character.
 */
#include "imcode.h"

#include "imcode_table.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace IMCode {

namespace {

// Lead byte 0xA2, trail bytes 0xA1..0xFE: the number each symbol shows
// (small roman numerals, numbers with a full stop, parenthesised numbers,
// circled numbers, parenthesised ideographic numbers, roman numerals).
const char *numberedSymbol(unsigned char trail)
{
    struct Run { unsigned char first, last; };
    static constexpr Run runs[] = {
        {0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8}, {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC},
    };
    static constexpr const char *numbers[] = {
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
    };
    // Trace: trail 0xB3 falls in the run that starts at 0xB1, giving numbers[2], "3". A trail
    // between runs gives "", so nothing is appended, not even a "?".
    for (const Run &run : runs) {
        if (trail >= run.first && trail <= run.last)
            return numbers[trail - run.first];
    }
    return "";
}

// Lead byte 0xA6: Greek capitals at trail 0xA1..0xB8, small letters at 0xC1..0xD8.
// Returns nullptr outside both runs.
const char *greekLetter(unsigned char trail)
{
    static constexpr const char *letters[24] = {
        "a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m",
        "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o",
    };
    // Both runs index the same 24 entries. The nullptr lets the caller append "?" instead.
    if (trail >= 0xA1 && trail <= 0xB8)
        return letters[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8)
        return letters[trail - 0xC1];
    return nullptr;
}

bool isDigitOrAsciiLetter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

void appendUpper(QByteArray &out, const char *text, qsizetype maxLetters = -1)
{
    // With a negative maxLetters the whole text is copied.
    for (qsizetype i = 0; text[i] != '\0' && (maxLetters < 0 || i < maxLetters); ++i)
        out.append(asciiUpper(text[i]));
}

} // namespace

int syllableIndexOf(unsigned char lead, unsigned char trail)
{
    // Bytes outside the double-byte ranges give 0, which callers read as "no reading". Otherwise
    // the lead byte picks a row and the trail byte picks a column in the flat index table.
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
        return 0;
    return Table::charIndex[(lead - 0x81) * Table::trailCount + (trail - 0x40)];
}

const char *syllable(int number)
{
    // Numbers start at 1, so 0 can mean "none" in the index table.
    if (number < 1 || number > Table::syllableCount)
        return "";
    return Table::syllables[number - 1];
}

QString GetPinyinInitials(const QString &text, int flags, int maxLength)
{
    if (flags < 0)
        return {};
    const bool fullSyllable = flags & FullSyllable;
    const bool unknownAsQuestion = flags & UnknownAsQuestion;
    const bool keepAllSingleByte = flags & KeepAllSingleByte;

    // Characters without a GBK form come out as a single-byte '?'.
    QStringEncoder toGbk("GBK");
    const QByteArray gbk = toGbk.encode(text);

    QByteArray out;
    const auto unknown = [&] {
        if (unknownAsQuestion)
            out.append('?');
    };

    const qsizetype size = gbk.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(gbk.at(i));
        // At the last byte trail is 0, so a lone trailing byte goes through the single-byte
        // branch.
        const auto trail = i + 1 < size ? static_cast<unsigned char>(gbk.at(i + 1)) : 0;

        // Example with the default flags: "a-1" gives "A1", and the hyphen is dropped unless
        // KeepAllSingleByte is set.
        if (lead < 0x81 || trail < 0x40) {
            const char c = char(lead);
            if (keepAllSingleByte || isDigitOrAsciiLetter(c))
                out.append(asciiUpper(c));
            i += 1;
            continue;
        }
        // Every case below consumes two bytes, whether or not it appends anything.
        i += 2;

        switch (lead) {
        case 0xA2:
            if (trail >= 0xA1)
                out.append(numberedSymbol(trail));
            else
                unknown();
            break;
        case 0xA3:
            // Full-width ASCII, kept in its own case.
            if (trail >= 0x80) {
                // This row mirrors ASCII in its trail byte: trail 0xC1 minus 0x80 is 0x41, "A".
                const char c = char(trail - 0x80);
                if (keepAllSingleByte || isDigitOrAsciiLetter(c))
                    out.append(c);
            }
            break;
        case 0xA6:
            if (const char *letter = greekLetter(trail))
                appendUpper(out, letter);
            else
                unknown();
            break;
        default:
            if (const int number = syllableIndexOf(lead, trail))
                appendUpper(out, syllable(number), fullSyllable ? 6 : 1);
            else
                unknown();
            break;
        }
    }

    // A negative maxLength gives an empty result.
    out.truncate(qMax(maxLength, 0));
    QStringDecoder fromGbk("GBK");
    return fromGbk.decode(out);
}

} // namespace IMCode
