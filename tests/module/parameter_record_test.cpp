// ParameterRecord against the simulated host's "LWVParmFuncs 2" and
// "Animation Envelopes": where the channels land, how values and keys come
// back, how events travel and how the host's own lines sit in settings text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/parameter_record.h"
#include "module_support.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "simhost/envelope_service.h"
#include "simhost/line_io.h"
#include "simhost/vparm_service.h"

namespace {

GlobalFunc global() { return &simhost::Host::global; }

class ParameterRecordHostTest : public ::testing::Test {
 protected:
  ParameterRecordHostTest() : item(host.addItem(LWI_OBJECT, "Spline")) {}

  LWChanGroupID itemGroup() {
    const auto* itemInfo = static_cast<const LWItemInfo*>(simhost::Host::global(LWITEMINFO_GLOBAL, 0));
    return itemInfo->chanGroup(item);
  }
  // The spline object's two parameters, made as it makes them.
  void createPosition(ParameterRecord& record) {
    ASSERT_NE(record.create(LWVP_DIST, itemGroup(), "Position", "Flexmorph", -1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
  }
  void createSize(ParameterRecord& record) {
    ASSERT_NE(record.create(LWVP_FLOAT, itemGroup(), "Size", "Flexmorph", -1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    record.setValue(1.0);
  }
  simhost::VParm& hostSide(const ParameterRecord& record) {
    simhost::VParm* parm = host.vparms().parm(record.handle());
    EXPECT_NE(parm, nullptr);
    return *parm;
  }
  static std::string groupPath(LWChanGroupID group) {
    return group != nullptr ? static_cast<const simhost::ChanGroup*>(group)->path : std::string("(none)");
  }
  // Turns the parameter's envelope on as the user does in the host.
  simhost::Envelope& envelopeOf(ParameterRecord& record) {
    host.vparms().setState(hostSide(record), LWVPSF_ENV);
    simhost::Envelope* envelope = hostSide(record).envelopes[0];
    EXPECT_NE(envelope, nullptr);
    return *envelope;
  }

  simhost::Host host;
  LWItemID item;
};

TEST_F(ParameterRecordHostTest, ChannelsLandInTheItemsFlexmorphGroup) {
  ParameterRecord position(global());
  ParameterRecord size(global());
  createPosition(position);
  createSize(size);

  for (const ParameterRecord* record : {&position, &size}) {
    const simhost::VParm& parm = hostSide(*record);
    EXPECT_EQ(groupPath(parm.group), "Spline/Flexmorph");
    EXPECT_EQ(parm.group, record->subGroup());
    EXPECT_EQ(record->channelGroup(), itemGroup());
    EXPECT_EQ(parm.textureType, -1);
    EXPECT_TRUE(parm.named);
    EXPECT_EQ(parm.pluginName, "");
    EXPECT_EQ(parm.event, &ParameterRecord::eventForwarder);
    EXPECT_EQ(parm.eventData, record);
  }
  EXPECT_EQ(hostSide(position).type, LWVP_DIST);
  EXPECT_EQ(hostSide(position).channelName, "Position");
  EXPECT_EQ(hostSide(size).type, LWVP_FLOAT);
  EXPECT_EQ(hostSide(size).channelName, "Size");
  EXPECT_EQ(size.valueAt(0.0), 1.0);
  EXPECT_EQ(size.valueAt(25.0), 1.0);
  EXPECT_EQ(position.valueAt(3.0), 0.0);

  // An envelope made in the host sits beside the parameter, in the sub-group.
  envelopeOf(position);
  EXPECT_NE(host.envelopes().find("Spline/Flexmorph", "Position"), nullptr);
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(ParameterRecordHostTest, TypeCodesAndTextureTypesAsTheHostHoldsThem) {
  const struct {
    const char* name;
    int code;
    int textureType;
    int valueType;
    bool vector;
    bool texture;
  } cases[] = {{"distance vector", LWVP_DIST | LWVPF_VECTOR, -1, 0x30, true, false},
               {"number", LWVP_FLOAT, -1, 0x10, false, false},
               {"textured distance", LWVP_DIST, 0, 0x30, false, true},
               {"colour", LWVP_COLOR, 2, 0x50, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterRecord record(global());
    ASSERT_NE(record.create(c.code, itemGroup(), "Value", nullptr, c.textureType, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(record.types().valueType, c.valueType);
    EXPECT_EQ(record.types().vectorFlag, c.vector);
    EXPECT_EQ(record.types().textureFlag, c.texture);
    simhost::VParm& parm = hostSide(record);
    EXPECT_EQ(parm.components(), c.vector ? 3 : 1);
    EXPECT_EQ(groupPath(parm.group), "Spline");  // no sub-group asked for

    // The host keeps a texture only for a parameter made with a texture type.
    host.vparms().setState(parm, LWVPSF_TEX);
    EXPECT_EQ((parm.state & LWVPSF_TEX) != 0, c.texture);

    record.setValue(2.5);
    EXPECT_EQ(parm.value[0], 2.5);
    EXPECT_EQ(parm.value[1], 0.0);
    EXPECT_EQ(parm.value[2], 0.0);
    EXPECT_EQ(record.valueAt(7.0), 2.5);
  }
}

TEST_F(ParameterRecordHostTest, ValueAtFollowsTheHostsKeys) {
  ParameterRecord position(global());
  createPosition(position);
  position.setValue(0.75);
  simhost::Envelope& envelope = envelopeOf(position);
  // The envelope starts from the value it replaces.
  EXPECT_EQ(position.valueAt(0.0), 0.75);
  host.envelopes().setKey(envelope, 1.0, 2.75);
  host.envelopes().setKey(envelope, 3.0, -1.25);
  const struct {
    double time;
    double value;
  } samples[] = {{-1.0, 0.75}, {0.0, 0.75}, {0.5, 1.75}, {1.0, 2.75}, {2.0, 0.75}, {3.0, -1.25}, {9.0, -1.25}};
  for (const auto& s : samples) {
    EXPECT_DOUBLE_EQ(position.valueAt(s.time), s.value) << "at " << s.time;
  }
}

// Receivers that note what reached them.
struct Heard {
  std::vector<std::string> who;
  int event = -1;
  void* data = nullptr;
};
Heard heard;
int ownerHears(LWVParmID, void* data, int event, void*) {
  heard.who.push_back("owner");
  heard.event = event;
  heard.data = data;
  return 1;
}
int controlHears(LWVParmID, void* data, int event, void*) {
  heard.who.push_back("control");
  heard.event = event;
  heard.data = data;
  return 2;
}

// The host calls back with what it was given at set-up, as it does when the
// user edits the parameter.
int fireAsHost(simhost::VParm& parm, int event) {
  EXPECT_NE(parm.event, nullptr);
  return parm.event != nullptr ? parm.event(reinterpret_cast<LWVParmID>(&parm), parm.eventData, event, nullptr) : -1;
}

TEST_F(ParameterRecordHostTest, HostEventsReachTheControlOrTheOwner) {
  int controlData = 0;
  int ownerData = 0;
  ParameterRecord size(global());
  createSize(size);
  heard = {};
  EXPECT_EQ(fireAsHost(hostSide(size), 4), 0);  // nobody listens yet
  EXPECT_TRUE(heard.who.empty());

  size.setControlNotification(&controlHears, &controlData);
  EXPECT_EQ(fireAsHost(hostSide(size), 4), 2);
  EXPECT_EQ(heard.who, std::vector<std::string>{"control"});
  EXPECT_EQ(heard.data, &controlData);
  EXPECT_EQ(heard.event, 4);

  size.setControlNotification(nullptr, nullptr);
  heard = {};
  EXPECT_EQ(fireAsHost(hostSide(size), 4), 0);
  EXPECT_TRUE(heard.who.empty());

  // With an owner, only the owner hears.
  ParameterRecord owned(global());
  ASSERT_NE(owned.create(LWVP_DIST, itemGroup(), "Owned", "Flexmorph", -1, nullptr, &ownerHears, nullptr, &ownerData),
            nullptr);
  owned.setControlNotification(&controlHears, &controlData);
  heard = {};
  EXPECT_EQ(fireAsHost(hostSide(owned), 0), 1);
  EXPECT_EQ(heard.who, std::vector<std::string>{"owner"});
  EXPECT_EQ(heard.data, &ownerData);
}

// Events the host raises on its own when the value, the state or a key of the
// parameter changes reach the control that listens.
TEST_F(ParameterRecordHostTest, HostRaisedEventsReachTheListeningControl) {
  int controlData = 0;
  ParameterRecord size(global());
  createSize(size);
  size.setControlNotification(&controlHears, &controlData);
  auto heardSince = [&](auto&& change) {
    heard = {};
    change();
    for (const std::string& who : heard.who) EXPECT_EQ(who, "control");
    return heard.who.empty() ? -1 : heard.event;
  };
  EXPECT_EQ(heardSince([&] { size.setValue(2.0); }), LWVPEC_ENVUPDATE);
  EXPECT_EQ(heardSince([&] { host.vparms().setState(hostSide(size), LWVPSF_ENV); }), LWVPEC_ENVNEW);
  simhost::Envelope* envelope = hostSide(size).envelopes[0];
  ASSERT_NE(envelope, nullptr);
  EXPECT_EQ(heardSince([&] { host.envelopes().setKey(*envelope, 1.0, 3.0); }), LWVPEC_ENVUPDATE);
  EXPECT_EQ(heard.data, &controlData);
  EXPECT_DOUBLE_EQ(size.valueAt(0.5), 2.5);

  // Once the control has gone, the host's events end in the record.
  size.setControlNotification(nullptr, nullptr);
  EXPECT_EQ(heardSince([&] { host.envelopes().setKey(*envelope, 2.0, 5.0); }), -1);
}

// The parameter's block as the spline object writes it: the host writes its
// own lines inside "VParam", and reading hands them back to the host whole.
TEST_F(ParameterRecordHostTest, HostLinesInsideSettingsTextRoundTrip) {
  ParameterRecord position(global());
  createPosition(position);
  position.setValue(0.5);
  simhost::Envelope& envelope = envelopeOf(position);
  host.envelopes().setKey(envelope, 2.0, 4.0);

  simhost::LineWriter out;
  SettingsWriter writer;
  writer.begin(out.state());
  writer.openBlock("fixLengthPos");
  writer.valueLine("valueType", "%d", position.types().valueType);
  writer.openBlock("VParam");
  EXPECT_EQ(position.hostSave(writer.saveState()), nullptr);
  writer.closeBlock();
  writer.closeBlock();
  writer.valueLine("transformQuality", "%d", 16);
  writer.terminator();
  EXPECT_TRUE(out.faults().empty());

  // The host's lines stand verbatim between the sub-block's opener and closer.
  const std::vector<std::string> hostLines = host.vparms().saveLines(hostSide(position));
  ASSERT_EQ(hostLines.size(), 4u);  // the parameter, its envelope and two keys
  std::vector<std::string> expected = {"{ fixLengthPos : ", "  valueType : 48", "  { VParam : "};
  expected.insert(expected.end(), hostLines.begin(), hostLines.end());
  expected.insert(expected.end(), {"  }    ", "}    ", "transformQuality : 16", "End All"});
  EXPECT_EQ(out.lines(), expected);

  // A freshly made parameter, as after loading a scene, reads it back.
  ParameterRecord loaded(global());
  createPosition(loaded);
  simhost::LineReader in(out.lines());
  SettingsReader reader;
  reader.begin(in.state());
  int quality = 0;
  bool sawVParam = false;
  while (reader.nextLine()) {
    if (reader.matches("fixLengthPos", LineKind::BlockOpen)) {
      while (reader.nextLine() && !reader.matches(nullptr, LineKind::BlockClose)) {
        if (reader.matches("VParam", LineKind::BlockOpen)) {
          sawVParam = true;
          EXPECT_EQ(loaded.hostLoad(reader.loadState()), nullptr);
          reader.nextLine();  // the sub-block's closer
          EXPECT_EQ(reader.kind(), LineKind::BlockClose);
        }
      }
    } else if (reader.matches("transformQuality")) {
      quality = reader.intValue();
    }
  }
  EXPECT_TRUE(sawVParam);
  EXPECT_EQ(quality, 16);
  EXPECT_EQ(in.consumed(), out.lines().size());
  EXPECT_EQ(hostSide(loaded).state & LWVPSF_ENV, LWVPSF_ENV);
  for (double t : {0.0, 1.0, 2.0, 5.0}) {
    EXPECT_DOUBLE_EQ(loaded.valueAt(t), position.valueAt(t)) << "at " << t;
  }
  EXPECT_DOUBLE_EQ(loaded.valueAt(1.0), 2.25);
  EXPECT_TRUE(host.logged("module").empty());
}

TEST_F(ParameterRecordHostTest, DestroyReleasesTheHostParameterAndItsEnvelopes) {
  const std::size_t before = host.vparms().all().size();
  {
    ParameterRecord position(global());
    ParameterRecord size(global());
    createPosition(position);
    createSize(size);
    envelopeOf(position);
    ASSERT_EQ(host.vparms().all().size(), before + 2);

    size.destroy();  // the owner's order: "Size" before "Position"
    EXPECT_EQ(size.handle(), nullptr);
    EXPECT_EQ(host.vparms().all().size(), before + 1);
    // Afterwards the record answers on its own and never calls the host.
    EXPECT_EQ(size.valueAt(2.0), 1.0);
    size.setValue(3.0);
    EXPECT_EQ(size.valueAt(2.0), 3.0);
    simhost::LineWriter out;
    EXPECT_EQ(size.hostSave(out.state()), nullptr);
    EXPECT_TRUE(out.lines().empty());
    size.destroy();
  }
  // A record that goes out of scope releases what it still holds.
  EXPECT_EQ(host.vparms().all().size(), before);
  EXPECT_TRUE(host.envelopes().all().empty());
  EXPECT_TRUE(host.logged("module").empty());
}

}  // namespace
