// What the spline object draws into the views: line counts, colours, the
// curve's points and the marker size of each kind of view.

#include <cmath>
#include <memory>

#include "curve_fixture.h"
#include "fake_panel.h"
#include "geometry/curve.h"

using simhost::DrawnLine;
using simhost::Host;

namespace {

constexpr int kAnchorLines = 111;  // 36 for the marker, 25 for each of three handles

const std::array<float, 4> kHighlighted{1.0f, 1.0f, 192.0f / 255.0f, 1.0f};
const std::array<float, 4> kNormal{96.0f / 255.0f, 224.0f / 255.0f, 240.0f / 255.0f, 1.0f};

double length(const simhost::Vec3& a, const simhost::Vec3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

class Drawing : public CurveHost {
 protected:
  // Anchors along z, every second one turned a little, read at a frame pass.
  void anchorsAlongZ(int count) {
    for (int i = 0; i < count; ++i) {
      curve().appendAnchor(placedNull("AnchorPoint", 0.5 * i, 0, 2.0 * i, i % 2 == 0 ? 0.0 : 30.0));
    }
    host.select({});
    host.runFramePass();
  }
  std::vector<DrawnLine> linesOfView(int view) {
    std::vector<DrawnLine> out;
    for (const DrawnLine& l : host.drawnLines())
      if (l.view == view && l.item == splineItem) out.push_back(l);
    return out;
  }
  void drawInOneView(int type, simhost::Vec3 position = {0, 0, -10},
                     std::array<double, 9> xfrm = {1, 0, 0, 0, 1, 0, 0, 0, 1}) {
    host.views() = {{type, position, xfrm}};
    host.runFramePass();
  }
};

}  // namespace

TEST_F(Drawing, LineCountsPerSegmentAndPerAnchor) {
  const struct {
    int anchors;
    int quality;
    std::size_t lines;
  } cases[] = {
      {0, 32, 3},
      {1, 32, 3 + kAnchorLines},
      {2, 32, 3 + 33 + 2 * kAnchorLines},
      {4, 32, 3 + 3 * 33 + 4 * kAnchorLines},
      {4, 1, 3 + 3 * 2 + 4 * kAnchorLines},
      {3, 0, 3 + 3 * kAnchorLines},
      {3, -4, 3 + 3 * kAnchorLines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchors) + " anchors at quality " + std::to_string(c.quality));
    Host local;
    ASSERT_TRUE(local.loadModule(FLEXMORPH_MODULE_PATH)) << local.error();
    const LWItemID item = local.addItem(LWI_OBJECT, "Spline");
    CurveObject& object = curve(local.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName));
    for (int i = 0; i < c.anchors; ++i) object.appendAnchor(local.addItem(LWI_OBJECT, "AnchorPoint"));
    object.setDisplayQuality(c.quality);
    local.runFramePass();
    EXPECT_EQ(local.drawnLines().size(), c.lines);
  }
}

TEST_F(Drawing, AxisCrossThenCurveThroughTheSegmentPoints) {
  anchorsAlongZ(2);
  const std::vector<DrawnLine> lines = linesOfView(0);
  ASSERT_EQ(lines.size(), 3u + 33u + 2u * kAnchorLines);
  const simhost::Vec3 cross[3][2] = {{{-0.15, 0, 0}, {0.15, 0, 0}}, {{0, -0.15, 0}, {0, 0.15, 0}}, {{0, 0, -0.15}, {0, 0, 0.15}}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].csys, LWCSYS_ICON);
    EXPECT_EQ(lines[i].a, cross[i][0]);
    EXPECT_EQ(lines[i].b, cross[i][1]);
  }
  const Anchor& a = *curve().currentChain().head;
  EXPECT_EQ(length(lines[3].a, lines[3].b), 0.0);  // from the anchor to the curve at t = 0
  for (int i = 0; i < 33; ++i) {
    const DrawnLine& l = lines[3 + i];
    EXPECT_EQ(l.csys, LWCSYS_WORLD);
    const Vector3 end = i < 32 ? segmentPoint(a.segment, i / 32.0) : a.next->pos;
    EXPECT_EQ(l.b, (simhost::Vec3{end.x, end.y, end.z})) << "curve line " << i;
    if (i > 0) {
      EXPECT_EQ(l.a, lines[2 + i].b) << "curve line " << i << " continues the previous one";
    }
  }
}

TEST_F(Drawing, ColoursFollowTheItemSelectionWithoutAPanel) {
  curve().attachPanel(nullptr);  // every object the module makes has one
  anchorsAlongZ(2);
  for (const DrawnLine& l : linesOfView(0)) {
    if (l.csys == LWCSYS_WORLD) {
      EXPECT_EQ(l.color, kNormal);
    }
  }
  host.select({splineItem});
  host.runFramePass();
  for (const DrawnLine& l : linesOfView(0)) {
    if (l.csys == LWCSYS_WORLD) {
      EXPECT_EQ(l.color, kHighlighted);
    }
  }
}

TEST_F(Drawing, WithAnAnchorListTheSelectedRowsAreHighlighted) {
  anchorsAlongZ(4);
  FakePanel::Record record;
  record.selectedRows = {2};
  curve().attachPanel(std::make_unique<FakePanel>(record));
  host.select({splineItem});  // the item's selection no longer decides
  host.runFramePass();
  const std::vector<DrawnLine> lines = linesOfView(0);
  ASSERT_EQ(lines.size(), 3u + 3u * 33u + 4u * kAnchorLines);
  for (int segment = 0; segment < 3; ++segment) {
    const bool lit = segment == 1 || segment == 2;
    for (int i = 0; i < 33; ++i)
      EXPECT_EQ(lines[3 + 33 * segment + i].color, lit ? kHighlighted : kNormal) << "segment " << segment;
  }
  for (int anchor = 0; anchor < 4; ++anchor) {
    const std::size_t start = 3 + 3 * 33 + static_cast<std::size_t>(kAnchorLines) * anchor;
    for (int i = 0; i < kAnchorLines; ++i)
      EXPECT_EQ(lines[start + i].color, anchor == 2 ? kHighlighted : kNormal) << "anchor " << anchor;
  }
  host.removeServer(instance);  // the panel records into this test's frame
}

// For every anchor: 3 marker circles of 12 sides, then per handle a line and 3 circles of 8 sides.
TEST_F(Drawing, MarkerAndHandlesInAFlatView) {
  anchorsAlongZ(2);
  const double s = 0.25;  // world units per pixel: the length of the transform's first row
  drawInOneView(LVVIEWT_TOP, {0, 50, 0}, {0.25, 0, 0, 0, 0, 0.25, 0, -0.25, 0});
  const std::vector<DrawnLine> lines = linesOfView(0);
  const Anchor& anchor = *curve().currentChain().tail;
  const simhost::Vec3 pos{anchor.pos.x, anchor.pos.y, anchor.pos.z};
  const std::size_t start = 3 + 33 + kAnchorLines;
  // Marker: every corner 5s from the anchor, each circle in the plane across its axis.
  for (int k = 0; k < 3; ++k) {
    for (int side = 0; side < 12; ++side) {
      const DrawnLine& l = lines[start + 12 * k + side];
      EXPECT_NEAR(length(l.a, pos), 5 * s, 1e-12);
      EXPECT_EQ(l.a[k], pos[k]);
      EXPECT_EQ(l.b[k], pos[k]);
    }
    // The first corner lies along the circle's second in-plane axis.
    EXPECT_NEAR(lines[start + 12 * k].a[(k + 2) % 3] - pos[(k + 2) % 3], 5 * s, 1e-12);
    EXPECT_NEAR(length(lines[start + 12 * k + 11].b, lines[start + 12 * k].a), 0.0, 1e-12);  // closed
  }
  const Vector3 tips[3] = {anchor.pos + anchor.tanN * (1.0 / 3.0), anchor.pos + anchor.tanP * (1.0 / 3.0),
                           anchor.pos + anchor.up * (20 * s)};
  for (int h = 0; h < 3; ++h) {
    const std::size_t handle = start + 36 + 25 * h;
    EXPECT_EQ(lines[handle].a, pos);
    EXPECT_NEAR(length(lines[handle].b, {tips[h].x, tips[h].y, tips[h].z}), 0.0, 1e-12) << "handle " << h;
    for (int i = 1; i < 25; ++i)
      EXPECT_NEAR(length(lines[handle + i].a, lines[handle].b), 2 * s, 1e-12) << "handle " << h;
  }
}

TEST_F(Drawing, MarkerSizeInAPerspectiveViewGrowsWithDistance) {
  anchorsAlongZ(1);  // one anchor at the origin
  drawInOneView(LVVIEWT_PERSPECTIVE, {0, 0, -8}, {1, 0, 0, 0, 1, 0, 0, 0, 0.5});
  const std::vector<DrawnLine> lines = linesOfView(0);
  ASSERT_EQ(lines.size(), 3u + kAnchorLines);
  EXPECT_NEAR(length(lines[3].a, {0, 0, 0}), 5 * 0.5 * 8, 1e-12);
}

TEST_F(Drawing, MarkersCollapseOutsideViewTypesOneToNine) {
  anchorsAlongZ(2);
  for (int type : {0, -1}) {
    SCOPED_TRACE(type);
    drawInOneView(type);
    const std::vector<DrawnLine> lines = linesOfView(0);
    ASSERT_EQ(lines.size(), 3u + 33u + 2u * kAnchorLines);
    for (int anchor = 0; anchor < 2; ++anchor) {
      const std::size_t start = 3 + 33 + static_cast<std::size_t>(kAnchorLines) * anchor;
      for (int i = 0; i < kAnchorLines; ++i) {
        const std::size_t handleLine = static_cast<std::size_t>(i - 36) % 25;
        const bool tangentLine = i >= 36 && i < 36 + 50 && handleLine == 0;
        if (tangentLine) {
          EXPECT_GT(length(lines[start + i].a, lines[start + i].b), 0.0) << "anchor " << anchor << " line " << i;
        } else {
          EXPECT_EQ(length(lines[start + i].a, lines[start + i].b), 0.0) << "anchor " << anchor << " line " << i;
        }
      }
    }
  }
}

TEST_F(Drawing, EveryViewIsDrawn) {
  anchorsAlongZ(2);
  host.views() = {{LVVIEWT_TOP, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                  {LVVIEWT_PERSPECTIVE, {0, 0, -10}, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
  host.runFramePass();
  EXPECT_EQ(linesOfView(0).size(), 3u + 33u + 2u * kAnchorLines);
  EXPECT_EQ(linesOfView(1).size(), 3u + 33u + 2u * kAnchorLines);
}

// The spline object's flags do not ask for the schematic view, so the host
// does not ask it to draw there.
TEST_F(Drawing, NothingIsDrawnInTheSchematicView) {
  anchorsAlongZ(2);
  host.views() = {{LVVIEWT_SCHEMATIC, {0, 0, -10}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                  {LVVIEWT_TOP, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
  host.runFramePass();
  EXPECT_TRUE(linesOfView(0).empty());
  EXPECT_EQ(linesOfView(1).size(), 3u + 33u + 2u * kAnchorLines);
}

// Without "LW Viewport Info" every view is drawn as the host's default view,
// a perspective one seen from the access record's eye: markers keep a size.
TEST(DrawingWithoutViewportInfo, TheCurveAndItsMarkersAreStillDrawn) {
  Host local;
  ASSERT_TRUE(local.loadModule(FLEXMORPH_MODULE_PATH)) << local.error();
  local.withhold(LWVIEWPORTINFO_GLOBAL);
  const LWItemID item = local.addItem(LWI_OBJECT, "Spline");
  LWInstance inst = local.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
  ASSERT_NE(inst, nullptr);
  CurveObject& object = *static_cast<CurveObject*>(static_cast<CustomObjectBase*>(inst));
  object.appendAnchor(local.addItem(LWI_OBJECT, "A"));
  local.runFramePass();
  const std::vector<DrawnLine>& lines = local.drawnLines();
  ASSERT_EQ(lines.size(), 3u + kAnchorLines);
  EXPECT_GT(length(lines[3].a, lines[3].b), 0.0);
}
