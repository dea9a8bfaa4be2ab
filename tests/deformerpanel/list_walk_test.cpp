// The list's paint walk is one position for every deformer of the module. It
// must never stand on a link that is gone or on another deformer's links when
// a list asks for cells: it starts afresh at each row count and first row,
// and is forgotten whenever links are removed.
//
// Built in this process (no loaded module), so the test and the deformers
// share the one walk.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "curveobject/curve_object.h"
#include "deformer/deformer_option_panel.h"
#include "deformer/spline_deformer.h"
#include "simhost/host.h"

namespace {

class ListWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B"}) {
      const LWItemID item = host.addItem(LWI_OBJECT, name);
      splines.push_back(std::make_unique<CurveObject>(kGlobal, item));
      first.addLink(item);
    }
    second.addLink(host.addItem(LWI_OBJECT, "Other"));
  }

  static ListEvent ask(DeformerOptionPanel& panel, int kind, int a = 0, int b = 0) {
    ListEvent e;
    e.kind = kind;
    e.a = a;
    e.b = b;
    panel.answerList(e);
    return e;
  }
  static const char* nameCell(DeformerOptionPanel& panel, int row) {
    return reinterpret_cast<const char*>(ask(panel, LIST_CELL, row, 1).answer[CELL_TEXT]);
  }

  static constexpr GlobalFunc kGlobal = &simhost::Host::global;
  simhost::Host host;
  std::vector<std::unique_ptr<CurveObject>> splines;
  SplineDeformer first{kGlobal, nullptr};
  SplineDeformer second{kGlobal, nullptr};
  DeformerOptionPanel firstPanel{first};
  DeformerOptionPanel secondPanel{second};
};

TEST_F(ListWalk, APaintWalksTheLinksInOrder) {
  EXPECT_EQ(ask(firstPanel, LIST_ROW_COUNT).answer[0], 2);
  ask(firstPanel, LIST_FIRST_ROW_PAINT, 0);
  EXPECT_STREQ(nameCell(firstPanel, 0), "A");
  EXPECT_EQ(ask(firstPanel, LIST_CELL, 0, 0).answer[CELL_CHECKED], 1);
  ask(firstPanel, LIST_ROW_PAINT, 1);
  EXPECT_STREQ(nameCell(firstPanel, 1), "B");
  ask(firstPanel, LIST_ROW_PAINT, 2);
  EXPECT_EQ(nameCell(firstPanel, 2), nullptr) << "past the last link the cells are empty";
}

TEST_F(ListWalk, NoCellAnswersFromAWalkThatIsOver) {
  const struct {
    const char* what;
    std::function<void()> between;
  } cases[] = {
      {"a link removed through the panel's Delete", [this] { first.removeLink(0); }},
      {"a linked item deleted in the scene",
       [this] {
         const LWItemID pairs[] = {first.linkAt(0)->item(), nullptr, nullptr};
         first.changeID(pairs);
       }},
      {"another deformer's list counting its rows", [this] { ask(secondPanel, LIST_ROW_COUNT); }},
      {"this list counting its rows again", [this] { ask(firstPanel, LIST_ROW_COUNT); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ask(firstPanel, LIST_ROW_COUNT);
    ask(firstPanel, LIST_FIRST_ROW_PAINT, 0);
    ASSERT_NE(nameCell(firstPanel, 0), nullptr);
    c.between();
    EXPECT_EQ(nameCell(firstPanel, 0), nullptr);
    EXPECT_EQ(nameCell(secondPanel, 0), nullptr);
    while (first.linkCount() > 0) first.removeLink(0);
    while (second.linkCount() > 0) second.removeLink(0);
  }
}

TEST_F(ListWalk, AFirstRowStartsOnTheAskingDeformersLinks) {
  ask(firstPanel, LIST_ROW_COUNT);
  ask(firstPanel, LIST_FIRST_ROW_PAINT, 0);
  ask(firstPanel, LIST_ROW_PAINT, 1);
  ask(secondPanel, LIST_ROW_COUNT);
  ask(secondPanel, LIST_FIRST_ROW_PAINT, 0);
  // "Other" carries no spline object: its cells stay empty, and never show B.
  EXPECT_EQ(nameCell(secondPanel, 0), nullptr);
  ask(firstPanel, LIST_ROW_COUNT);
  ask(firstPanel, LIST_FIRST_ROW_PAINT, 0);
  EXPECT_STREQ(nameCell(firstPanel, 0), "A");
}

}  // namespace
