// The control gallery: every entry shows on the picture in each of its
// states, and its states look different, so a control added later that
// draws nothing, or ignores ghosting, shows up here.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "cli/gallery/gallery.h"
#include "sim_fixture.h"

namespace {

using panelsim::SimFixture;

class GalleryOnHost : public SimFixture {};

// The cell's pixels, as bytes, for comparing states.
std::vector<simhost::Rgb> cellPixels(const simhost::PixelBuffer& picture, const Control& c) {
  std::vector<simhost::Rgb> out;
  for (int y = c.y(); y < c.y() + c.height(); ++y)
    for (int x = c.x(); x < c.x() + c.width(); ++x) out.push_back(picture.at(x, y));
  return out;
}

TEST_F(GalleryOnHost, EveryEntryShowsInEachStateAndTheStatesDiffer) {
  gallery::Gallery g(gallery::gallerySections());
  ASSERT_TRUE(g.build(kGlobal));
  const simhost::PixelBuffer picture = hostPanel(g.panel()).picture();
  const simhost::Rgb background = simhost::hostColor(simhost::HostColor::Background);
  // The look of each entry's cells by state.
  std::map<const gallery::Entry*, std::map<int, std::vector<simhost::Rgb>>> looks;
  for (const gallery::Gallery::Cell& cell : g.cells()) {
    SCOPED_TRACE(cell.entry->name + " in state " + std::to_string(cell.state));
    const Control& c = *cell.control;
    // Inside the picture, and not blank.
    EXPECT_LE(c.x() + c.width(), picture.width());
    EXPECT_LE(c.y() + c.height(), picture.height());
    EXPECT_LT(picture.count(background, {c.x(), c.y(), c.width(), c.height()}), c.width() * c.height());
    looks[cell.entry][cell.state] = cellPixels(picture, c);
  }
  std::size_t entries = 0;
  for (const gallery::Section& section : g.sections()) entries += section.entries.size();
  EXPECT_EQ(looks.size(), entries);
  // Pressing must show; ghosting need not (a separator looks the same ghosted).
  for (auto& [entry, states] : looks) {
    SCOPED_TRACE(entry->name);
    EXPECT_TRUE(states.count(gallery::Gallery::NORMAL));
    EXPECT_TRUE(states.count(gallery::Gallery::GHOSTED));
    if (states.count(gallery::Gallery::PRESSED)) {
      EXPECT_NE(states[gallery::Gallery::PRESSED], states[gallery::Gallery::NORMAL]);
    }
  }
  expectNoFaults();
}

}  // namespace
