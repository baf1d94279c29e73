#pragma once

// Opening balances, statements, ledgers, aging and the account pages' queries.
namespace Ledgers {
} // namespace Ledgers
