#pragma once

#include <vector>

// The tables of a shop server's history (PostgreSQL, in the schema "morvel" of the shop's
// database) and the steps from each earlier layout to the current one.
namespace morvel::history::shop_schema {

// The layout this version writes and reads (morvel.shop.version).
inline constexpr int kVersion = 2;

// The statements that make the current tables in a database without them. The caller inserts
// the row of morvel.shop.
const std::vector<const char*>& Create();
// The statements that take the tables from layout `version` to the next one; empty when there
// is no such step.
const std::vector<const char*>& StepFrom(int version);

} // namespace morvel::history::shop_schema
