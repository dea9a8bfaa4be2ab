// The real module in every host generation the simulated host plays: the
// activation versions it takes, the global names it takes, the host's
// checks of what it hands over, and its texts in the host's encoding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/host_generation.h"
#include "host/host_globals.h"
#include "host/messages.h"
#include "host/server_info.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_item_info.h"
#include "simhost/code_page.h"
#include "simhost/host.h"

namespace {

using simhost::HostGeneration;

std::string label(const ::testing::TestParamInfo<HostGeneration>& info) {
  std::string text = info.param.label();
  std::replace(text.begin(), text.end(), '.', '_');
  std::replace(text.begin(), text.end(), '-', '_');
  return text;
}

class EveryGeneration : public ::testing::TestWithParam<HostGeneration> {
 protected:
  void SetUp() override {
    host.setGeneration(GetParam());
    ASSERT_TRUE(host.loadModule()) << host.error();
  }
  void TearDown() override { host.unloadModule(); }

  const simhost::LoadedServer* server(const char* className) {
    for (const simhost::LoadedServer& s : host.module()->servers()) {
      if (s.className == className) return &s;
    }
    return nullptr;
  }

  simhost::Host host;
};

// Each server takes the newest version it knows that the host offers: custom
// objects up to 8, displacements up to 6, interfaces 4 before 2020 and 5 from
// 2020 (where 4 would be taken as a first-generation interface).
TEST_P(EveryGeneration, EachServerTakesItsNewestVersionTheHostOffers) {
  const LWGenerationVersions& offered = GetParam().versions();
  // Interfaces are activated when an instance's options open.
  const LWInstance spline =
      host.applyServer(host.addItem(LWI_OBJECT, "Spline"), LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName);
  const LWInstance deformer =
      host.applyServer(host.addItem(LWI_OBJECT, "Mesh"), LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName);
  ASSERT_NE(spline, nullptr);
  ASSERT_NE(deformer, nullptr);
  EXPECT_TRUE(host.openOptions(spline));
  EXPECT_TRUE(host.openOptions(deformer));
  const struct {
    const char* className;
    int expected;
  } cases[] = {
      {LWCUSTOMOBJ_HCLASS, std::min(offered.customObjHandler, 8)},
      {LWDISPLACEMENT_HCLASS, std::min(offered.displacementHandler, 6)},
      {LWCUSTOMOBJ_ICLASS, offered.handlerInterface},
      {LWDISPLACEMENT_ICLASS, offered.handlerInterface},
  };
  for (const auto& c : cases) {
    const simhost::LoadedServer* s = server(c.className);
    ASSERT_NE(s, nullptr) << c.className;
    EXPECT_TRUE(s->usable) << c.className << ": " << s->problem;
    EXPECT_EQ(s->version, c.expected) << c.className << ": " << ::testing::PrintToString(host.logged("module"));
  }
}

// An instance of each server and a frame pass make the module look up every
// service it uses: each answered name is the host's newest for its service,
// and nothing the module handed over broke the host's checks.
TEST_P(EveryGeneration, TakesTheNewestNameOfEveryServiceAndDrawsWithoutFaults) {
  const HostGeneration generation = GetParam();
  const LWItemID mesh = host.addItem(LWI_OBJECT, "Mesh");
  host.setMesh(mesh, {{0, 0, 0}, {0, 1, 0}});
  const LWItemID spline = host.addItem(LWI_OBJECT, "Spline");
  ASSERT_NE(host.applyServer(spline, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName), nullptr);
  ASSERT_NE(host.applyServer(mesh, LWDISPLACEMENT_HCLASS, kDeformerInfo.serverName), nullptr);
  host.goToFrame(1);

  std::set<std::string> taken;
  for (const std::string& name : host.answeredLookups()) taken.insert(name);
  for (const LWGlobalNames& row : LWGLOBAL_NAME_TABLE) {
    const char* newest = row.byGeneration[generation.generation];
    for (int g = 0; g < LWGEN_COUNT; ++g) {
      const char* name = row.byGeneration[g];
      if (name != nullptr && newest != nullptr && std::strcmp(name, newest) != 0) {
        EXPECT_EQ(taken.count(name), 0u) << name << " taken although the host answers " << newest;
      }
    }
  }
  for (const char* used : {LWITEMINFO_GLOBAL, LWOBJECTINFO_GLOBAL, LWSCENEINFO_GLOBAL, LWINTERFACEINFO_GLOBAL,
                           "LWPanelServices", "Info Messages 2", "Global Memory", "LW Command Interface"}) {
    const char* newest = lwGlobalNames(used)->byGeneration[generation.generation];
    EXPECT_EQ(taken.count(newest), 1u) << newest;
  }
  const char* viewport = lwGlobalNames("LW Viewport Info")->byGeneration[generation.generation];
  if (viewport == nullptr) {
    for (const std::string& name : taken) EXPECT_EQ(name.find("Viewport"), std::string::npos) << name;
  }
  // The spline object draws in every generation, 7.0 without view service included.
  EXPECT_FALSE(host.drawnLines().empty());
  const std::vector<std::string> faults = host.logged("module");
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// The one Japanese text an instance hands back by itself, the refusal of a
// second copy on one item, in the host's encoding.
TEST_P(EveryGeneration, RefusalTextIsInTheHostsEncoding) {
  const LWItemID item = host.addItem(LWI_OBJECT, "Spline");
  ASSERT_NE(host.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName), nullptr);
  std::string refusal;
  EXPECT_EQ(host.applyServer(item, LWCUSTOMOBJ_HCLASS, kSplineObjectInfo.serverName, &refusal), nullptr);
  EXPECT_EQ(refusal, "このプラグインは複数設定できません.");
  const std::vector<std::string> faults = host.logged("module");
  EXPECT_TRUE(faults.empty()) << faults.front();
}

INSTANTIATE_TEST_SUITE_P(Generations, EveryGeneration, ::testing::ValuesIn(simhost::allHostGenerations()), label);

// The host's check itself: code page 932 bytes handed to a UTF-8 host are a
// fault, once per text; the same bytes on a 7.5 host are read as Japanese.
TEST(HostEncoding, CodePageBytesOnAUtf8HostAreAFault) {
  simhost::Host host;
  host.setGeneration({LWGEN_2015, true});
  EXPECT_EQ(simhost::hostTextToUtf8(kMessageAllRight.utf8), "よろしいですか.");
  EXPECT_TRUE(host.logged("module").empty());
  simhost::hostTextToUtf8(kMessageAllRight.cp932);
  simhost::hostTextToCodepoints(kMessageAllRight.cp932);
  EXPECT_EQ(host.logged("module").size(), 1u);
  host.setGeneration({LWGEN_7_5, true});
  EXPECT_EQ(simhost::hostTextToUtf8(kMessageAllRight.cp932), "よろしいですか.");
  EXPECT_EQ(host.logged("module").size(), 1u);
}

// Both forms of every Japanese text say the same.
TEST(ModuleTexts, BothEncodingsHoldTheSameText) {
  for (const ModuleText* text :
       {&kMessageOneCopyOnly, &kMessageConfirmTitle, &kMessageAllRight, &kMessageDeletePoints, &kMessageCreateKeys,
        &kMessageSetRestPosition, &kMessageAddAnchorTitle, &kTitleAddSpline, &kTitleCloneSpline,
        &kMessageSplineCreateFailed, &kMessageSplineCloneFailed, &kMessageDeleteSpline}) {
    EXPECT_EQ(simhost::cp932ToUtf8(text->cp932), text->utf8);
    EXPECT_EQ(simhost::utf8ToCp932(text->utf8), text->cp932);
  }
}

// The "Product Info" word across generations, and words no table knows.
TEST(ProductInfo, NamesTheGenerationOrNothing) {
  for (const HostGeneration& generation : simhost::allHostGenerations()) {
    const LWGeneration named = generationOfProductInfo(generation.productInfo());
    if (generation.keepsOld || generation.generation < LWGEN_2018) {
      EXPECT_EQ(named, generation.generation) << generation.label();
    } else {
      EXPECT_EQ(named, LWGEN_COUNT) << generation.label();
    }
  }
  EXPECT_EQ(generationOfProductInfo(0), LWGEN_COUNT);
  EXPECT_EQ(generationOfProductInfo(0x00750002u), LWGEN_COUNT);  // Inspire
}

// A host of our own: answers exactly the names in `answered`.
std::vector<std::string> answered;
std::vector<std::string> asked;
int record = 0;
void* fakeGlobal(const char* name, int) {
  asked.push_back(name);
  return std::find(answered.begin(), answered.end(), name) != answered.end() ? &record : nullptr;
}

// Newest name first, then older ones; a service missing under every name is null.
TEST(GlobalLookup, AsksNewestFirstAndFallsBack) {
  answered = {"LW Item Info 3", "LW Item Info 5"};
  asked.clear();
  EXPECT_EQ(lookUpGlobal(fakeGlobal, LWITEMINFO_GLOBAL), &record);
  EXPECT_EQ(asked, (std::vector<std::string>{"LW Item Info 9", "LW Item Info 8", "LW Item Info 6", "LW Item Info 5"}));
  answered = {};
  asked.clear();
  EXPECT_EQ(lookUpGlobal(fakeGlobal, "LW Viewport Info"), nullptr);
  EXPECT_EQ(asked.back(), "LW Viewport Info");
  EXPECT_EQ(asked.size(), 6u);  // 9, 8, 7, 5, 4, unnumbered
  asked.clear();
  answered = {"Surface Functions 2"};
  EXPECT_EQ(lookUpGlobal(fakeGlobal, "Surface Functions 2"), &record);  // outside the table: asked as it is
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(lookUpGlobal(nullptr, LWITEMINFO_GLOBAL), nullptr);
}

}  // namespace
