#pragma once
// Load and save states over bytes: the binary mode (LWIO_BINARY) the host
// uses in object files, with every member of the records working.
//
// Numbers are big-endian, as in every LightWave file: I2/U2 two bytes, I4/U4
// four, FP an IEEE single. A string is its bytes and a zero, padded with one
// more zero to an even length; an ID is four bytes. A block is its ID and a
// length of what follows (patched at endBlk), padded to an even length: four
// bytes of length for a block at the top, two inside another block, as LWO2
// has chunks and sub-chunks. Reads return how many values they took and -1 at
// the end of the data or of the block being read.

#include <cstdint>
#include <vector>

#include "lwsdk/lw_io.h"
#include "simhost/state_records.h"

namespace simhost {

class ByteWriter {
 public:
  ByteWriter();
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;
  const LWSaveState* state() const { return &state_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  int faults() const { return faults_; }  // calls with no data, blocks not closed or closed twice

 private:
  template <class Writer>
  friend void fillSaveState(LWSaveState&, Writer*, int);
  static void write(void* data, const char* buf, int len);
  template <class T>
  static void writeValues(void* data, const T* values, int n);
  static void writeString(void* data, const char* text);
  static void writeId(void* data, const LWBlockIdent* block);
  static void beginBlock(void* data, const LWBlockIdent* block, int leaf);
  static void endBlock(void* data);
  static int blockDepth(void* data);
  void put(std::uint64_t value, int size);

  struct Open {
    std::size_t lengthAt;  // where the block's length goes
    int lengthSize;        // 4 at the top, 2 inside a block
  };
  std::vector<std::uint8_t> bytes_;
  std::vector<Open> blocks_;
  int faults_ = 0;
  LWSaveState state_{};
};

class ByteReader {
 public:
  explicit ByteReader(std::vector<std::uint8_t> bytes);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  const LWLoadState* state() const { return &state_; }
  std::size_t position() const { return at_; }

 private:
  template <class Reader>
  friend void fillLoadState(LWLoadState&, Reader*, int);
  static int read(void* data, char* buf, int len);
  template <class T>
  static int readValues(void* data, T* values, int n);
  static int readString(void* data, char* buf, int max);
  static LWID readId(void* data, const LWBlockIdent* blocks);
  static LWID findBlock(void* data, const LWBlockIdent* blocks);
  static void endBlock(void* data);
  static int blockDepth(void* data);
  std::size_t limit() const;  // the end of the innermost block, or of the data
  bool take(std::uint64_t& value, int size);

  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
  struct Block {
    std::size_t end;  // where its data ends
    bool padded;      // an odd length: a pad byte follows
  };
  std::vector<Block> ends_;  // open blocks, innermost last
  LWLoadState state_{};
};

}  // namespace simhost
