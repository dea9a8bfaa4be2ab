#pragma once
// The host's records (lookups, commands, log entries, update notices) keep
// everything by default, which is what tests read; a host that runs for hours
// (fuzzing, long tool runs) gives them a limit and keeps only the newest.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

namespace simhost {

// Drops the oldest entries until at most `count` remain.
template <typename T>
void keepNewest(std::vector<T>& record, std::size_t count) {
  if (record.size() > count) record.erase(record.begin(), std::prev(record.end(), static_cast<std::ptrdiff_t>(count)));
}

// Appends an entry to a record of at most `limit` entries (0: no limit). A
// full record drops its oldest quarter at once rather than one entry per
// append, so that an append stays cheap on average.
template <typename T>
void appendRecord(std::vector<T>& record, std::type_identity_t<T> entry, std::size_t limit) {
  if (limit != 0 && record.size() >= limit) keepNewest(record, limit - std::max<std::size_t>(limit / 4, 1));
  record.push_back(std::move(entry));
}

}  // namespace simhost
