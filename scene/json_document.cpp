/*
 * Loads a JSON input file into memory and parses it, turning every failure into one SceneError
 * that names the file. readWholeFile refuses folders and other non-regular files, enforces
 * kMaxJsonSceneBytes both on the reported size and while reading, and reports read errors.
 * parseJsonDocument parses the text with a callback that refuses a repeated key, and on a syntax
 * error hands the parser's byte offset to failParse, which turns it into a line and a column.
 */
#include "scene/json_document.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "scene/atomic_file.h"
#include "scene/json_node.h"
#include "scene/scene_description.h"

namespace flexhost {
namespace {

// "FILE:LINE:COLUMN: invalid JSON: what went wrong".
[[noreturn]] void failParse(const nlohmann::json::parse_error& error, const std::string& text,
                            const std::string& file) {
  // `byte` counts the characters read, the offending one included.
  const std::size_t end = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  const std::size_t column = end - lineStart + 1;
  std::string reason = error.what();
  // Keep the parser's reason without its own prefix and position.
  const std::size_t at = reason.find("parse error");
  if (at != std::string::npos) {
    // Everything up to the first ": " after "parse error" is dropped, since this message gives the
    // place in its own form.
    const std::size_t colon = reason.find(": ", at);
    if (colon != std::string::npos) reason = reason.substr(colon + 2);
  }
  throw SceneError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": invalid JSON: " +
                   reason);
}

}  // namespace

std::string readWholeFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overloads keep a missing path from throwing here; fopen below then reports the
  // actual reason.
  if (std::filesystem::is_directory(file, ec)) {
    throw SceneError(file.string() + ": cannot read: is a folder, not a file");
  }
  if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
    throw SceneError(file.string() + ": cannot read: not a regular file");
  }
  const auto tooLarge = [&] {
    return SceneError(file.string() + ": file is larger than the limit of " + std::to_string(kMaxJsonSceneBytes >> 20) +
                      " MiB for a scene");
  };
  // When the size cannot be read, ec is set and the limit is left to the read loop.
  if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > kMaxJsonSceneBytes) throw tooLarge();
  std::FILE* stream = openFile(file, "rb");
  if (stream == nullptr) {
    throw SceneError(file.string() + ": cannot read: " + std::strerror(errno));
  }
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    if (text.size() + got > kMaxJsonSceneBytes) {  // a file that grew while it was read
      std::fclose(stream);
      throw tooLarge();
    }
    text.append(buffer, got);
  }
  const bool failed = std::ferror(stream) != 0;
  // errno is saved before fclose, which may change it.
  const int error = errno;
  std::fclose(stream);
  if (failed) throw SceneError(file.string() + ": cannot read: " + std::strerror(error));
  return text;
}

nlohmann::json parseJsonDocument(const std::string& text, const std::string& fileName) {
  std::vector<std::set<std::string>> keysOfOpenObjects;
  const nlohmann::json::parser_callback_t refuseDuplicateKeys =
      [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // One key set per open object, pushed at object_start and popped at object_end, so a key
        // may repeat in sibling or nested objects but not within one object.
        if (event == Event::object_start) keysOfOpenObjects.emplace_back();
        if (event == Event::object_end) keysOfOpenObjects.pop_back();
        if (event == Event::key && !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second) {
          throw SceneError(fileName + ": key " + inQuotes(parsed.get<std::string>()) + " appears twice in one object");
        }
        // Returning true keeps every value; the callback only watches for repeats.
        return true;
      };
  try {
    return nlohmann::json::parse(text, refuseDuplicateKeys);
  } catch (const nlohmann::json::parse_error& error) {
    // failParse always throws, so no value needs to be returned after the catch.
    failParse(error, text, fileName);
  }
}

}  // namespace flexhost
