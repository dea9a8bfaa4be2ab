#pragma once
// File names of a run's output: one stem per item, safe on any file system
// and never shared by two items, and one file per frame.
//
//   out/Tube_0012.obj   out/frame_0012.png

#include <filesystem>
#include <string>
#include <vector>

namespace flexhost {

// The name with every ASCII character other than letters, digits, '-', '_'
// and '.' (and a leading '.') replaced by '_'; other UTF-8 characters stay.
// "item" for an empty name.
std::string safeFileStem(const std::string& name);

// Safe stems for the names, in order; a stem already taken gets "_2", "_3"...
// so that no item's output overwrites another's. `reserved` stems (such as
// "frame" for the pictures) are treated as taken.
std::vector<std::string> uniqueFileStems(const std::vector<std::string>& names,
                                         const std::vector<std::string>& reserved = {});

// folder / stem_NNNN.extension, the frame padded to at least 4 digits and to
// as many as the widest frame of the run needs, so the files sort in order.
std::filesystem::path frameOutputPath(const std::filesystem::path& folder, const std::string& stem, int frame,
                                      int firstFrame, int lastFrame, const std::string& extension);

}  // namespace flexhost
