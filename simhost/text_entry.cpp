/*
 * Applies keystrokes and typed bytes to the edit buffer. While the whole text is selected, the
 * first edit replaces it instead of appending.
 */
#include "simhost/text_entry.h"

namespace simhost {

TextEntry::Result TextEntry::key(int code) {
  if (!active_) return Result::NotMine;
  code &= 0xFFFF;  // higher bits may carry qualifiers
  switch (code) {
    case 13:
    case 9:
      return Result::Commit;
    case 27:
      return Result::Cancel;
    case 8:
      // Backspace clears a fully selected text; on an empty buffer it changes nothing.
      if (selectAll_)
        buffer_.clear();
      else if (!buffer_.empty())
        buffer_.pop_back();
      selectAll_ = false;
      return Result::Edited;
    default:
      // Other control codes, 127 and values above 255 are left for the caller.
      if (code < 32 || code > 255 || code == 127) return Result::NotMine;
      if (selectAll_) buffer_.clear();
      selectAll_ = false;
      buffer_ += static_cast<char>(code);
      return Result::Edited;
  }
}

void TextEntry::type(const std::string& bytes) {
  if (!active_) return;
  if (selectAll_) buffer_.clear();
  selectAll_ = false;
  buffer_ += bytes;
}

}  // namespace simhost
