/*
 * ByteReader walks a span of file bytes with a cursor, decoding big-endian integers, floats,
 * four-character ids, padded strings and variable-length indices. Every read calls need() first,
 * so reading past the end becomes an error that names the file, the range and the absolute offset
 * (base plus cursor) instead of an out-of-range access. The cursor moves only after a read has
 * succeeded, and each failure goes through lightwave::fail.
 */
#include "scene/lightwave/byte_reader.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "scene/lightwave/file_error.h"

namespace lightwave {

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t base, std::string file, std::string what)
    : bytes_(bytes), base_(base), file_(std::move(file)), what_(std::move(what)) {}

void ByteReader::fail(const std::string& problem) const { failAt(offset(), problem); }

void ByteReader::failAt(std::size_t at, const std::string& problem) const {
  std::string place = what_.empty() ? std::string() : what_ + ", ";
  // Example: what "chunk PNTS" at offset 12 gives the place "chunk PNTS, byte 12".
  place += "byte " + std::to_string(at);
  lightwave::fail(file_, place, problem);
}

void ByteReader::need(std::size_t count) const {
  if (count > remaining()) {
    fail("needs " + std::to_string(count) + " more bytes, only " + std::to_string(remaining()) + " left");
  }
}

std::uint8_t ByteReader::u1() {
  need(1);
  return bytes_[position_++];
}

std::uint16_t ByteReader::u2() {
  need(2);
  // The first byte is the high one.
  const auto value = static_cast<std::uint16_t>((bytes_[position_] << 8) | bytes_[position_ + 1]);
  position_ += 2;
  return value;
}

std::uint32_t ByteReader::u4() {
  need(4);
  const std::uint32_t value = (std::uint32_t{bytes_[position_]} << 24) | (std::uint32_t{bytes_[position_ + 1]} << 16) |
                              (std::uint32_t{bytes_[position_ + 2]} << 8) | std::uint32_t{bytes_[position_ + 3]};
  position_ += 4;
  return value;
}

// Reinterprets the bits of the big-endian word as a float rather than converting its numeric
// value.
float ByteReader::f4() { return std::bit_cast<float>(u4()); }

std::string ByteReader::id4() {
  const auto bytes = take(4);
  return std::string(bytes.begin(), bytes.end());
}

std::string ByteReader::s0() {
  const std::size_t start = position_;
  // The search covers only the remaining bytes, so a string never runs past the range.
  const void* zero = std::memchr(bytes_.data() + start, 0, remaining());
  if (zero == nullptr) fail("string has no terminating zero");
  const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes_.data()) - start;
  std::string text(reinterpret_cast<const char*>(bytes_.data() + start), length);
  std::size_t used = length + 1;
  // Example: "abc" takes 3 bytes plus the zero, already even, so 4; "ab" takes 3 and is padded to
  // 4.
  if (used % 2 != 0) ++used;
  // A writer that left out the pad byte at the very end of a chunk is forgiven.
  position_ += used <= remaining() ? used : remaining();
  return text;
}

std::uint32_t ByteReader::vx() {
  need(2);
  // A first byte other than 0xFF means a two-byte index; 0xFF marks the four-byte form, whose top
  // byte is masked off. Example: FF 01 02 03 gives 0x010203.
  if (bytes_[position_] != 0xFF) return u2();
  return u4() & 0x00FFFFFFu;
}

std::span<const std::uint8_t> ByteReader::take(std::size_t count) {
  need(count);
  const auto part = bytes_.subspan(position_, count);
  position_ += count;
  return part;
}

std::string finiteText(double value) {
  char text[32];
  // %g writes nan and inf as words and other values with six significant digits.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace lightwave
