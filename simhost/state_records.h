#pragma once
// Fills the host's load and save state records with the members of a reader
// or writer class: the line (ASCII) and byte (binary) states differ in how
// they read and write, not in which members they give.

#include "lwsdk/lw_io.h"

namespace simhost {

template <class Reader>
void fillLoadState(LWLoadState& state, Reader* reader, int ioMode) {
  state.ioMode = ioMode;
  state.readData = reader;
  state.read = &Reader::read;
  state.readI1 = &Reader::template readValues<char>;
  state.readI2 = &Reader::template readValues<short>;
  state.readI4 = &Reader::template readValues<long>;
  state.readU1 = &Reader::template readValues<unsigned char>;
  state.readU2 = &Reader::template readValues<unsigned short>;
  state.readU4 = &Reader::template readValues<unsigned long>;
  state.readFP = &Reader::template readValues<float>;
  state.readStr = &Reader::readString;
  state.readID = &Reader::readId;
  state.findBlk = &Reader::findBlock;
  state.endBlk = &Reader::endBlock;
  state.depth = &Reader::blockDepth;
}

template <class Writer>
void fillSaveState(LWSaveState& state, Writer* writer, int ioMode) {
  state.ioMode = ioMode;
  state.writeData = writer;
  state.write = &Writer::write;
  state.writeI1 = &Writer::template writeValues<char>;
  state.writeI2 = &Writer::template writeValues<short>;
  state.writeI4 = &Writer::template writeValues<long>;
  state.writeU1 = &Writer::template writeValues<unsigned char>;
  state.writeU2 = &Writer::template writeValues<unsigned short>;
  state.writeU4 = &Writer::template writeValues<unsigned long>;
  state.writeFP = &Writer::template writeValues<float>;
  state.writeStr = &Writer::writeString;
  state.writeID = &Writer::writeId;
  state.beginBlk = &Writer::beginBlock;
  state.endBlk = &Writer::endBlock;
  state.depth = &Writer::blockDepth;
}

}  // namespace simhost
