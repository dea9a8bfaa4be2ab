/*
 * Keeps a list of type-code and factory pairs copied from a table, and makes controls by searching
 * that list for a type code. Every code that carries the CONTROL_STANDARD bit is folded onto that
 * one entry.
 */
#include "panel/control_registry.h"

#include <stdexcept>

#include "host/messages.h"
#include "panel/control_desc.h"

void ControlRegistry::fill(const Entry* table) {
  entries_.clear();
  if (table == nullptr) {
    return;
  }
  // The table must end with an entry whose code is 0. The loop stops there and does not copy it.
  for (const Entry* entry = table; entry->typeCode != 0; ++entry) {
    entries_.push_back(*entry);
  }
}

void ControlRegistry::clear() {
  entries_.clear();
  // Unlike fill, this also gives back the vector's storage.
  entries_.shrink_to_fit();
}

int ControlRegistry::lookupCode(int typeCode) {
  // For example, CONTROL_STANDARD | 5 is searched as CONTROL_STANDARD, while a code without the
  // bit is searched as given.
  return (typeCode & CONTROL_STANDARD) != 0 ? CONTROL_STANDARD : typeCode;
}

Control* ControlRegistry::create(int typeCode, GlobalFunc global) const {
  const int code = lookupCode(typeCode);
  for (const Entry& entry : entries_) {
    if (entry.typeCode == code) {
      // A matching entry with no factory yields null rather than throwing.
      return entry.factory != nullptr ? entry.factory(global) : nullptr;
    }
  }
  throw std::runtime_error(kMessageNoRegisteredControl);
}
