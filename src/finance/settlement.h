#pragma once

// Receipts, payments, income and expense: auditing settles the named items and
// moves the accounts in the same transaction; un-auditing reverses exactly that.
namespace Settlement {
} // namespace Settlement
