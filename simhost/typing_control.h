#pragma once
// A host control the user types into: keys edit its text entry, Enter
// commits the text, Esc drops it. Each control decides what a commit does.

#include <string>

#include "simhost/host_control.h"
#include "simhost/panel.h"
#include "simhost/text_entry.h"

namespace simhost {

class TypingControl : public HostControl {
 public:
  using HostControl::HostControl;

  bool key(int code) override {
    switch (entry_.key(code)) {
      case TextEntry::Result::NotMine: return false;
      case TextEntry::Result::Edited: repaint(); return true;
      case TextEntry::Result::Cancel:
        entry_.end();
        if (panel().focused == this) panel().focused = nullptr;
        repaint();
        return true;
      case TextEntry::Result::Commit:
        if (panel().focused == this) panel().focused = nullptr;
        commit();
        return true;
    }
    return false;
  }

  void abandon() override { entry_.end(); }

  void typeText(const std::string& cp932) override {
    entry_.type(cp932);
    repaint();
  }

 protected:
  // Takes the typed text (and ends the entry).
  virtual void commit() = 0;

  TextEntry entry_;
};

}  // namespace simhost
