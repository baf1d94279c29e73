#pragma once

#include <QString>

// Operator passwords, hint answers and account-set passwords are kept only as
// Argon2id hashes (libsodium's self-describing "$argon2id$..." strings).
namespace PasswordHash {

QString hash(const QString &secret);
// Exact comparison of a typed secret with a stored hash.
bool verify(const QString &stored, const QString &secret);
bool isHash(const QString &stored);

} // namespace PasswordHash
