/*
 * Implements the binary load and save records over a byte vector: ByteWriter appends big-endian
 * values, strings and nested blocks to bytes_, and ByteReader reads them back from the position
 * at_, bounded by the innermost open block. The static members are reached through the callbacks
 * that fillSaveState and fillLoadState set up in the constructors, which hand the object back as
 * the void* data argument. The writer writes a zero length when a block opens and patches it at
 * endBlock, so blocks close in reverse order of opening. On the reader side, a successful readId
 * or findBlock pushes a block end, and a matching endBlock steps past the block and its pad.
 */
#include "simhost/byte_io.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "simhost/io_value.h"

namespace simhost {

namespace {

// The unsigned bits of a value, and back.
template <class T>
std::uint64_t bitsOf(T value) {
  // A float keeps its IEEE bit pattern through memcpy; other types become the unsigned type of the
  // same width, so an int16_t of -1 gives 0xFFFF rather than 64 set bits.
  if constexpr (std::is_same_v<T, float>) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  } else {
    return static_cast<std::make_unsigned_t<T>>(value);
  }
}

template <class T>
T valueOf(std::uint64_t bits) {
  if constexpr (std::is_same_v<T, float>) {
    const auto narrow = static_cast<std::uint32_t>(bits);
    float value = 0;
    std::memcpy(&value, &narrow, sizeof value);
    return value;
  } else {
    // Narrowing to the unsigned type of the same width drops the upper bits, and the final cast
    // restores the sign: 0xFFFF read as int16_t gives -1.
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  }
}

}  // namespace

// --- writing ---

ByteWriter::ByteWriter() {
  fillSaveState(state_, this, LWIO_BINARY);
}

void ByteWriter::put(std::uint64_t value, int size) {
  // Most significant byte first: put(0x0102, 2) appends 01 then 02.
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::write(void* data, const char* buf, int len) {
  auto* self = static_cast<ByteWriter*>(data);
  // A null buffer or a negative length only counts a fault and writes nothing.
  if (!buf || len < 0) {
    ++self->faults_;
    return;
  }
  self->bytes_.insert(self->bytes_.end(), buf, buf + len);
}

template <class T>
void ByteWriter::writeValues(void* data, const T* values, int n) {
  auto* self = static_cast<ByteWriter*>(data);
  if (!values || n < 0) {
    ++self->faults_;
    return;
  }
  using Wire = IoWireType<T>;
  // Each value is first converted to its wire type, then written in that type's size.
  for (int i = 0; i < n; ++i) self->put(bitsOf(static_cast<Wire>(values[i])), static_cast<int>(sizeof(Wire)));
}

void ByteWriter::writeString(void* data, const char* text) {
  auto* self = static_cast<ByteWriter*>(data);
  if (!text) {
    ++self->faults_;
    return;
  }
  const std::size_t n = std::strlen(text);
  self->bytes_.insert(self->bytes_.end(), text, text + n);
  self->bytes_.push_back(0);
  // The zero counts toward the even length: "ab" plus its zero is 3 bytes, so one more zero makes
  // 4.
  if ((n + 1) % 2) self->bytes_.push_back(0);
}

void ByteWriter::writeId(void* data, const LWBlockIdent* block) {
  auto* self = static_cast<ByteWriter*>(data);
  if (!block) {
    ++self->faults_;
    return;
  }
  self->put(block->id, 4);
}

void ByteWriter::beginBlock(void* data, const LWBlockIdent* block, int /*leaf: binary blocks are alike*/) {
  auto* self = static_cast<ByteWriter*>(data);
  if (!block) {
    ++self->faults_;
    return;
  }
  self->put(block->id, 4);
  // A top-level block gets a 4-byte length and a nested one a 2-byte length. A zero placeholder is
  // written now and its offset kept for endBlock.
  const int size = self->blocks_.empty() ? 4 : 2;
  self->blocks_.push_back({self->bytes_.size(), size});
  self->put(0, size);
}

void ByteWriter::endBlock(void* data) {
  auto* self = static_cast<ByteWriter*>(data);
  // Closing with no open block counts a fault.
  if (self->blocks_.empty()) {
    ++self->faults_;
    return;
  }
  const Open open = self->blocks_.back();
  self->blocks_.pop_back();
  // The length counts only the bytes after the length field. Example: a 2-byte field at offset 10
  // with 17 bytes written gives 5, patched as 00 05; a pad byte then follows and is not counted.
  const std::size_t length = self->bytes_.size() - open.lengthAt - static_cast<std::size_t>(open.lengthSize);
  for (int i = 0; i < open.lengthSize; ++i)
    self->bytes_[open.lengthAt + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(length >> (8 * (open.lengthSize - 1 - i)));
  if (length % 2) self->bytes_.push_back(0);
}

int ByteWriter::blockDepth(void* data) { return static_cast<int>(static_cast<ByteWriter*>(data)->blocks_.size()); }

// --- reading ---

ByteReader::ByteReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  fillLoadState(state_, this, LWIO_BINARY);
}

std::size_t ByteReader::limit() const {
  // A block's pad byte is not its data.
  if (ends_.empty()) return bytes_.size();
  // A block whose length claims more than the data holds is cut at the data's end.
  return std::min(ends_.back().end, bytes_.size());
}

bool ByteReader::take(std::uint64_t& value, int size) {
  // A read that would cross the limit fails and leaves at_ where it was.
  if (at_ + static_cast<std::size_t>(size) > limit()) return false;
  value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | bytes_[at_++];
  return true;
}

int ByteReader::read(void* data, char* buf, int len) {
  auto* self = static_cast<ByteReader*>(data);
  // Returns -1 at the end of the data or block; a null or empty buffer gives 0 and consumes
  // nothing.
  if (self->at_ >= self->limit()) return -1;
  if (!buf || len <= 0) return 0;
  const std::size_t n = std::min(self->limit() - self->at_, static_cast<std::size_t>(len));
  std::memcpy(buf, self->bytes_.data() + self->at_, n);
  self->at_ += n;
  return static_cast<int>(n);
}

template <class T>
int ByteReader::readValues(void* data, T* values, int n) {
  auto* self = static_cast<ByteReader*>(data);
  if (self->at_ >= self->limit()) return -1;
  int count = 0;
  std::uint64_t bits = 0;
  using Wire = IoWireType<T>;
  // Stops at the first value that no longer fits before the limit and returns the partial count; a
  // null array gives 0.
  for (; values && count < n && self->take(bits, static_cast<int>(sizeof(Wire))); ++count) values[count] = valueOf<Wire>(bits);
  return count;
}

int ByteReader::readString(void* data, char* buf, int max) {
  auto* self = static_cast<ByteReader*>(data);
  if (self->at_ >= self->limit()) return -1;
  const std::size_t end = self->limit();
  std::size_t zero = self->at_;
  while (zero < end && self->bytes_[zero] != 0) ++zero;
  const std::size_t n = zero - self->at_;
  if (buf && max > 0) {
    // The copy is cut to max - 1 bytes, but at_ still moves past the whole string and the return
    // value is its full length.
    const std::size_t kept = std::min(n, static_cast<std::size_t>(max - 1));
    std::memcpy(buf, self->bytes_.data() + self->at_, kept);
    buf[kept] = '\0';
  }
  // Past the zero and the pad that makes the length even.
  self->at_ = std::min(end, self->at_ + n + 1 + ((n + 1) % 2));
  return static_cast<int>(n);
}

LWID ByteReader::readId(void* data, const LWBlockIdent* blocks) {
  auto* self = static_cast<ByteReader*>(data);
  const std::size_t start = self->at_;
  // Uses the same length width as the writer: 4 bytes at the top, 2 inside a block.
  const int size = self->ends_.empty() ? 4 : 2;
  std::uint64_t id = 0, length = 0;
  // If the ID or the length does not fit, the position goes back so nothing is consumed.
  if (!self->take(id, 4) || !self->take(length, size)) {
    self->at_ = start;
    return 0;
  }
  // The list ends at a zero ID; a null list matches nothing.
  for (const LWBlockIdent* b = blocks; b && b->id; ++b) {
    if (b->id == id) {
      self->ends_.push_back({self->at_ + static_cast<std::size_t>(length), length % 2 == 1});
      return b->id;
    }
  }
  self->at_ = start;  // not one of the list: left for another reader
  return 0;
}

LWID ByteReader::findBlock(void* data, const LWBlockIdent* blocks) {
  auto* self = static_cast<ByteReader*>(data);
  const int size = self->ends_.empty() ? 4 : 2;
  while (self->at_ + 4 + static_cast<std::size_t>(size) <= self->limit()) {
    if (const LWID id = readId(data, blocks)) return id;
    std::uint64_t skipped = 0, length = 0;
    // readId put the position back, so the header is read again here to learn the length, and the
    // block plus its pad byte is skipped.
    self->take(skipped, 4);
    self->take(length, size);
    self->at_ = std::min(self->limit(), self->at_ + static_cast<std::size_t>(length + length % 2));
  }
  return 0;
}

void ByteReader::endBlock(void* data) {
  auto* self = static_cast<ByteReader*>(data);
  if (self->ends_.empty()) return;
  const Block block = self->ends_.back();
  self->ends_.pop_back();
  // After the pop, limit() is the end of the enclosing block or of the data, so the pad byte
  // cannot carry the position past it.
  self->at_ = std::min(block.end + (block.padded ? 1 : 0), self->limit());
}

int ByteReader::blockDepth(void* data) { return static_cast<int>(static_cast<ByteReader*>(data)->ends_.size()); }

}  // namespace simhost
