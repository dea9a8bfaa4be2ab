// Vertex-map popup: a host popup of the scene's maps of one type with
// "(none)" first, whose value is the map's name.

#include "panel/controls/vmap_popup_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control_fixture.h"
#include "panel/control_table.h"
#include "simhost/host_control.h"

namespace {

using paramcontrols::ControlFixture;

// Fixture that builds one vertex-map popup on the fixture's panel and keeps, in order, every name
// the popup reports through its event handler.
class VMapPopup : public ControlFixture {
 protected:
  // Fills a descriptor whose value points at `bound`, so the control reads and writes its map name
  // there, and whose second word selects weight maps. The registry makes the control and adopt
  // hands ownership to the fixture. create must succeed before the handler is set.
  VMapPopupControl& make(int flags = CONTROL_KEEP_BOUND) {
    ControlDesc desc;
    desc.id = 2;
    desc.typeCode = CONTROL_VMAP_POPUP;
    desc.label = "Weight Map";
    desc.value = bound;
    desc.flags = flags;
    desc.width = 120;
    desc.x = 10;
    desc.y = 10;
    desc.words[0].global = global;
    desc.words[1].number = LWVMAP_WGHT;
    Control* made = moduleControlRegistry().create(CONTROL_VMAP_POPUP, global);
    auto& popup = adopt(std::unique_ptr<VMapPopupControl>(static_cast<VMapPopupControl*>(made)));
    EXPECT_TRUE(popup.create(funcs, panel, &desc));
    popup.setEventHandler(&VMapPopup::record, this);
    return popup;
  }
  // `self` is the fixture given to setEventHandler and `name` is the chosen map's name, which is
  // copied into `events`.
  static void record(Control*, void* self, void* name) {
    static_cast<VMapPopup*>(self)->events.emplace_back(static_cast<const char*>(name));
  }
  std::string value(VMapPopupControl& popup) {
    // Starts as non-empty text, so a getValue that wrote nothing would show up in the comparison.
    char name[256] = "garbage";
    popup.getValue(name);
    return name;
  }
  int hostIndex(VMapPopupControl& popup) {
    // Reads the native control's integer value, which is the selected row; row 0 is "(none)".
    LWValue v{};
    v.intv = {LWT_INTEGER, 0, 0};
    popup.nativeControl()->get(popup.nativeControl(), LWCTL_VALUE, &v);
    return v.intv.value;
  }
  // Adds an object with one point and one weight map per given name, each map holding a single 0.5
  // weight; names may repeat.
  LWItemID object(const std::string& name, std::vector<std::string> maps) {
    LWItemID id = host.addItem(LWI_OBJECT, name);
    host.setMesh(id, {{0, 0, 0}});
    for (const std::string& m : maps) host.addWeightMap(id, m, {0.5f});
    return id;
  }

  char bound[256] = "";
  std::vector<std::string> events;
};

TEST_F(VMapPopup, AnObjectWithoutWeightMapsOffersOnlyNone) {
  object("Plain", {});
  auto& popup = make();
  open();
  EXPECT_EQ(value(popup), "(none)");
  // The open menu is one row high: "(none)" alone.
  input().clickControl("Weight Map").run();
  EXPECT_EQ(simhost::HostControl::of(popup.nativeControl())->menuRect().h, 16 + 4);
  input().click(300, 70).run();  // closes the menu
  input().choose("Weight Map", 0).run();
  EXPECT_EQ(events, std::vector<std::string>{"(none)"});
  EXPECT_STREQ(bound, "(none)");
}

TEST_F(VMapPopup, ChoosingAMapReportsItsNameAcrossObjects) {
  object("Arm", {"Upper", "Lower"});
  object("Leg", {"Knee"});
  auto& popup = make();
  open();
  // Rows count across objects in scene order: 0 "(none)", 1 "Upper", 2 "Lower", 3 "Knee".
  input().choose("Weight Map", 3).run();
  EXPECT_EQ(events, std::vector<std::string>{"Knee"});
  EXPECT_STREQ(bound, "Knee");
  EXPECT_STREQ(popup.name(), "Knee");
}

TEST_F(VMapPopup, NamesSelectByExactMatchAndUnknownNamesSelectNone) {
  object("Arm", {"Upper", "Twin", "Twin"});
  // Made without CONTROL_KEEP_BOUND; the cases pass names straight to setValue.
  auto& popup = make(0);
  struct Case {
    const char* set;
    int index;
    const char* read;
  } cases[] = {
      {"Upper", 1, "Upper"},
      {"Twin", 2, "Twin"},     // the first of two maps with the name
      {"upper", 0, "(none)"},  // byte for byte
      {"Gone", 0, "(none)"},
      {"(none)", 0, "(none)"},
      {"", 0, "(none)"},
  };
  // Each case sets a name, then reads back both the host row and the reported name. The empty
  // events list checked after the loop shows that setValue never fires the handler.
  for (const Case& c : cases) {
    popup.setValue(c.set);
    EXPECT_EQ(hostIndex(popup), c.index) << c.set;
    EXPECT_EQ(value(popup), c.read) << c.set;
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(VMapPopup, AnIndexThatNoLongerNamesAMapReadsAsNone) {
  LWItemID arm = object("Arm", {"Upper", "Lower", "Tip"});
  auto& popup = make();
  std::snprintf(bound, sizeof bound, "%s", "Tip");
  // A null name makes setValue take the name from `bound`, so "Tip" selects row 3.
  popup.setValue(nullptr);
  EXPECT_EQ(hostIndex(popup), 3);
  // Keeping only the first map leaves row 3 naming nothing, so reading falls back to "(none)".
  host.item(arm)->mesh.vmaps.resize(1);  // "Lower" and "Tip" removed
  EXPECT_EQ(value(popup), "(none)");
  // A null buffer makes getValue write into `bound` instead.
  popup.getValue(nullptr);
  EXPECT_STREQ(bound, "(none)");
}

TEST_F(VMapPopup, BoundNameIsTakenAtCreation) {
  object("Arm", {"Upper", "Lower"});
  std::snprintf(bound, sizeof bound, "%s", "Lower");
  auto& popup = make();
  // The name already in `bound` when the control is created selects row 2.
  EXPECT_EQ(hostIndex(popup), 2);
  EXPECT_EQ(popup.mapType(), LWVMAP_WGHT);
}

}  // namespace
