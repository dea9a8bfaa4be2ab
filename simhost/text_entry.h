#pragma once
// Typing into a host entry field: the edit buffer of the focused field. A
// click selects the whole text, so typing replaces it; Backspace deletes,
// Enter commits, Esc gives up the edit.

#include <string>

namespace simhost {

class TextEntry {
 public:
  enum class Result { NotMine, Edited, Commit, Cancel };

  void begin(const std::string& current) {
    buffer_ = current;
    selectAll_ = true;
    active_ = true;
  }
  void end() { active_ = false; }
  bool active() const { return active_; }
  bool allSelected() const { return selectAll_; }
  const std::string& buffer() const { return buffer_; }

  // One key code: printable bytes edit, 8 deletes, 13 commits, 27 cancels, 9 commits.
  Result key(int code);
  void type(const std::string& bytes);

 private:
  std::string buffer_;
  bool selectAll_ = false;
  bool active_ = false;
};

}  // namespace simhost
