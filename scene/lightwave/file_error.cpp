/*
 * Joins file, optional place and problem into one line, then throws it as FileError.
 */
#include "scene/lightwave/file_error.h"

namespace lightwave {

void fail(const std::string& file, const std::string& place, const std::string& problem) {
  std::string message = file;
  if (!place.empty()) message += ": " + place;
  message += ": " + problem;
  throw FileError(message);
}

}  // namespace lightwave
