#pragma once
// The value a typed load/save call moves, as the file holds it: I4 and U4 are
// the interface's long and unsigned long, four bytes whatever width long has.

#include <cstdint>
#include <type_traits>

namespace simhost {

template <class T>
struct IoWire {
  using type = T;
};
template <>
struct IoWire<long> {
  using type = std::int32_t;
};
template <>
struct IoWire<unsigned long> {
  using type = std::uint32_t;
};

template <class T>
using IoWireType = typename IoWire<T>::type;

}  // namespace simhost
