#pragma once
// Settings blocks for the checks: well-formed random states of both servers,
// and the damage a scene file can carry (long lines, cut blocks, bytes that
// open a double-byte character at a line end, huge numbers, long arrays).

#include <random>
#include <string>
#include <vector>

#include "lwsdk/lw_types.h"

namespace flexhost::validate {

using Lines = std::vector<std::string>;

// An item a generated block may refer to, with the name the host gives it.
struct NamedItem {
  LWItemID id;
  std::string name;
};

// A well-formed spline object block: anchors on the given items (random
// identifiers when none are given), a rest chain, qualities, flags, a weight
// map name; values stay in ranges a scene would hold.
Lines randomSplineBlock(std::mt19937_64& rng, const std::vector<NamedItem>& anchors);

// A well-formed deformer block linking the given spline items.
Lines randomDeformerBlock(std::mt19937_64& rng, const std::vector<NamedItem>& splines);

// A rest chain of count anchors, as the lines of "restSpList" blocks.
Lines randomRestBlocks(std::mt19937_64& rng, int count);

// One to four kinds of damage applied to a block.
Lines mutateBlock(std::mt19937_64& rng, Lines block);

// Lines of random bytes, most without a terminator.
Lines randomGarbage(std::mt19937_64& rng);

// A name of 1 to maxBytes bytes: ASCII, or double-byte code page 932 characters.
std::string randomName(std::mt19937_64& rng, std::size_t maxBytes);

}  // namespace flexhost::validate
