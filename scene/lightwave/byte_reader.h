#pragma once
// Big-endian reads over a byte range, each checked against the end of the
// range, with the absolute offset kept for error messages.

#include <cstdint>
#include <span>
#include <string>

namespace lightwave {

class ByteReader {
 public:
  // `what` names the range in errors ("chunk PNTS"); `base` is the offset of
  // bytes[0] in the file.
  ByteReader(std::span<const std::uint8_t> bytes, std::size_t base, std::string file, std::string what);

  std::size_t offset() const { return base_ + position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool atEnd() const { return position_ == bytes_.size(); }

  std::uint8_t u1();
  std::uint16_t u2();
  std::uint32_t u4();
  std::int16_t i2() { return static_cast<std::int16_t>(u2()); }
  std::int32_t i4() { return static_cast<std::int32_t>(u4()); }
  float f4();
  std::string id4();
  std::string s0();      // zero-terminated, padded to an even length
  std::uint32_t vx();    // variable-length index
  std::span<const std::uint8_t> take(std::size_t count);
  void skip(std::size_t count) { take(count); }

  [[noreturn]] void fail(const std::string& problem) const;
  [[noreturn]] void failAt(std::size_t offset, const std::string& problem) const;
  const std::string& file() const { return file_; }

 private:
  void need(std::size_t count) const;
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::size_t base_;
  std::string file_;
  std::string what_;
};

// A number read from a file as a message shows it: "nan", "inf", "1.5".
std::string finiteText(double value);

}  // namespace lightwave
