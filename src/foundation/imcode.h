#pragma once

#include <QString>

// Pinyin initials stored in the IMCode columns for quick search.
namespace IMCode {

enum Flag {
    FullSyllable = 1,   // whole syllable (up to 6 letters) instead of the initial
    UnknownAsQuestion = 2, // "?" for a double-byte character without a reading
    KeepAllSingleByte = 4, // keep every single-byte character, not only digits and letters
};

// Works on the GBK form of the text, as the stored codes always have.
// A negative flags value gives an empty text.
QString GetPinyinInitials(const QString &text, int flags = UnknownAsQuestion, int maxLength = 255);

// Table access, exposed for tests and the generator's checks.
// Syllable number (1..405) of a GBK double-byte character, 0 when it has none.
int syllableIndexOf(unsigned char lead, unsigned char trail);
// Syllable text of a number 1..405 ("" outside).
const char *syllable(int number);

} // namespace IMCode
