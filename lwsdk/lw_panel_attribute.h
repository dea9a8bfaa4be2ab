#pragma once
// Panel attributes that hold a pointer (user data, title, callbacks) travel
// through the host's panel `set` as the pointer itself, not its address;
// integer attributes and every `get` pass the address of the value.

#include <cstring>
#include <type_traits>

template <class P>
void* lwPanelValue(P pointer) {
  static_assert(std::is_pointer_v<P> && sizeof(P) == sizeof(void*));
  void* value = nullptr;
  std::memcpy(&value, &pointer, sizeof value);
  return value;
}

template <class P>
P lwPanelPointer(void* value) {
  static_assert(std::is_pointer_v<P> && sizeof(P) == sizeof(void*));
  P pointer = nullptr;
  std::memcpy(&pointer, &value, sizeof pointer);
  return pointer;
}
