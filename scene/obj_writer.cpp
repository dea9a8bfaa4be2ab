#include "scene/obj_writer.h"

#include <charconv>

#include "scene/atomic_file.h"

namespace flexhost {
namespace {

// Appends text in large pieces; shortest round-trip number formatting keeps
// the file exact and small.
class ObjFormatter {
 public:
  template <class Sink>
  void format(const Mesh& mesh, const std::string& objectName, Sink&& sink) {
    buffer_.reserve(kChunk + 256);
    if (!objectName.empty()) {
      buffer_ += "o ";
      buffer_ += objectName;
      buffer_ += '\n';
    }
    for (const Vec3& p : mesh.points) {
      buffer_ += 'v';
      for (double c : p) {
        buffer_ += ' ';
        appendNumber(c);
      }
      buffer_ += '\n';
      flushIfFull(sink);
    }
    for (std::size_t f = 0; f < mesh.faceCount(); ++f) {
      // A face needs three corners: a polygon of two is written as a line,
      // one of one as a point, an empty one not at all.
      const std::uint32_t corners = mesh.faceStarts[f + 1] - mesh.faceStarts[f];
      if (corners == 0) continue;
      buffer_ += corners >= 3 ? 'f' : corners == 2 ? 'l' : 'p';
      for (std::uint32_t i = mesh.faceStarts[f]; i < mesh.faceStarts[f + 1]; ++i) {
        buffer_ += ' ';
        appendNumber(static_cast<std::uint64_t>(mesh.faceIndices[i]) + 1);
      }
      buffer_ += '\n';
      flushIfFull(sink);
    }
    sink(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 20;

  template <class T>
  void appendNumber(T value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, result.ptr);
  }

  template <class Sink>
  void flushIfFull(Sink& sink) {
    if (buffer_.size() >= kChunk) {
      sink(buffer_);
      buffer_.clear();
    }
  }

  std::string buffer_;
};

}  // namespace

std::string objText(const Mesh& mesh, const std::string& objectName) {
  std::string text;
  ObjFormatter().format(mesh, objectName, [&](const std::string& piece) { text += piece; });
  return text;
}

void writeObjFile(const std::filesystem::path& path, const Mesh& mesh, const std::string& objectName) {
  AtomicFile file(path);
  ObjFormatter().format(mesh, objectName, [&](const std::string& piece) { file.write(piece); });
  file.commit();
}

}  // namespace flexhost
