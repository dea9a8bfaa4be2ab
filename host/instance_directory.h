#pragma once
// InstanceDirectory: spline-object instances by the identifier of the item
// they are applied to, kept in the host's shared "Global Memory" so that a
// deformer can reach the live instance behind an item. One block per item,
// named server name + lowercase hexadecimal identifier ("%s%x"), holding one
// pointer; blocks are never removed, a block of a gone instance holds null.
// Every call looks "Global Memory" up again; nothing is kept between calls.

#include <cstddef>

#include "lwsdk/lw_types.h"

class CurveObject;

namespace InstanceDirectory {

inline constexpr std::size_t kNameCapacity = 256;  // block names are built in this many bytes

// The block name of an item into name (bounded, always terminated).
void blockName(LWItemID item, char (&name)[kNameCapacity]);

// Stores instance (or null) in the item's block, creating the block when
// needed. Without the global function, the service or a block: nothing.
void publish(GlobalFunc global, CurveObject* instance, LWItemID item);

// The instance stored for the item; null when there is none or no block. Creates nothing.
CurveObject* lookup(GlobalFunc global, LWItemID item);

// Stores null in the item's block only while it still holds instance. When
// several items are renumbered at once (A 3->2, B 2->1), A leaving 3 must not
// erase what B has meanwhile published under 2. Creates nothing.
void clearIfHolds(GlobalFunc global, const CurveObject* instance, LWItemID item);

}  // namespace InstanceDirectory
