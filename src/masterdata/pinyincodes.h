#pragma once

#include <QString>

class Tdm;
struct ListQuery;

// The pinyin codes (IMCode) of goods, partners and employees, by which users find a
// record quickly.
namespace PinyinCodes {

// The IMCode columns hold 20 characters; longer initials would not store on the server.
constexpr int Width = 20;
// Initials of a name, "?" for a character without a reading.
QString of(const QString &name);
// "生成拼音简码": new codes for every record the list selects, in one transaction.
// Returns how many. The list is read first, so no update runs under an open query.
int refresh(const Tdm &dm, const QString &table, const QString &codeField, const QString &nameField,
    const ListQuery &list);

} // namespace PinyinCodes
