#pragma once
// The control gallery: one host panel that shows every control of the
// toolkit in its normal, pressed and ghosted states, one row per control, in
// sections by control family. Each family is one function returning its
// section; a new control family adds its function to gallerySections().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_types.h"
#include "panel/control.h"

namespace gallery {

// Where an entry makes its control.
struct Context {
  const LWPanelFuncs* panelServices = nullptr;
  LWPanelID panel = nullptr;
  GlobalFunc global = nullptr;
};

// One row: a control made afresh for each state it is shown in.
struct Entry {
  std::string name;  // the row's label
  std::function<std::unique_ptr<Control>(const Context&)> make;
  // Puts a made control into its pressed (chosen, set) look; empty when the
  // control has none, and the pressed cell stays empty.
  std::function<void(Control&)> press;
};

struct Section {
  std::string title;
  std::vector<Entry> entries;
};

// --- the families, one file each ---
Section buttonSection();    // gallery_buttons.cpp
Section passiveSection();   // gallery_passive.cpp
Section standardSection();  // gallery_standard.cpp
Section listSection();      // gallery_lists.cpp
Section parameterSection(); // gallery_parameters.cpp

// Every family in the order the picture shows them.
std::vector<Section> gallerySections();

// A control made through the module's registry from a description.
std::unique_ptr<Control> fromDescription(const Context& context, const ControlDesc& desc);

// The gallery's panel, built on the host behind `global`.
class Gallery {
 public:
  enum State { NORMAL, PRESSED, GHOSTED, STATE_COUNT };
  struct Cell {
    const Entry* entry;
    State state;
    std::unique_ptr<Control> control;
  };

  explicit Gallery(std::vector<Section> sections) : sections_(std::move(sections)) {}
  ~Gallery();
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // Creates the panel and every control, places them and opens the panel; false without panel services.
  bool build(GlobalFunc global, const char* title = "Flexmorph controls");
  LWPanelID panel() const { return context_.panel; }
  const std::vector<Cell>& cells() const { return cells_; }
  const std::vector<Section>& sections() const { return sections_; }

 private:
  struct Text {
    std::string text;
    int x, y;
  };
  struct Line {
    int y;
  };
  static void draw(LWPanelID panel, void* userData, int mode);
  void onDraw(int mode);
  void place();

  std::vector<Section> sections_;
  Context context_;
  std::vector<Cell> cells_;
  std::vector<Text> texts_;  // headings and row labels
  std::vector<Line> lines_;  // etched lines under the section titles
  int width_ = 0, height_ = 0;
};

}  // namespace gallery
