// Envelopes, channel groups and animatable parameters.

#include <gtest/gtest.h>

#include "simhost/envelope_service.h"
#include "simhost/host.h"
#include "simhost/line_io.h"
#include "simhost/vparm_service.h"

using namespace simhost;

namespace {

class Envelopes : public ::testing::Test {
 protected:
  Host host;
  const LWEnvelopeFuncs* env = nullptr;
  const LWVParmFuncs* vp = nullptr;
  const LWItemInfo* info = nullptr;
  // The three service globals are fetched once per test, and the ASSERT stops the test if any is
  // missing.
  void SetUp() override {
    env = static_cast<const LWEnvelopeFuncs*>(Host::global(LWENVELOPEFUNCS_GLOBAL, 0));
    vp = static_cast<const LWVParmFuncs*>(Host::global(LWVPARMFUNCS_GLOBAL, 0));
    info = static_cast<const LWItemInfo*>(Host::global(LWITEMINFO_GLOBAL, 0));
    ASSERT_TRUE(env && vp && info);
  }
};

TEST_F(Envelopes, KeyWalksFromEitherEndAndFindsKeysByTime) {
  LWEnvelopeID e = env->create(nullptr, "E", 0);
  // Keys are created out of time order on purpose.
  env->createKey(e, 2.0, 20.0);
  env->createKey(e, 0.0, 0.0);
  env->createKey(e, 1.0, 10.0);
  std::vector<double> forward, backward;
  // A null key starts the walk at the first key for nextKey and at the last key for prevKey;
  // either walk ends with null. Both orders come out sorted by time.
  for (LWEnvKeyframeID k = env->nextKey(e, nullptr); k; k = env->nextKey(e, k))
    forward.push_back(keyAttribute(env, e, k, LWKEY_TIME));
  for (LWEnvKeyframeID k = env->prevKey(e, nullptr); k; k = env->prevKey(e, k))
    backward.push_back(keyAttribute(env, e, k, LWKEY_TIME));
  EXPECT_EQ(forward, (std::vector<double>{0.0, 1.0, 2.0}));
  EXPECT_EQ(backward, (std::vector<double>{2.0, 1.0, 0.0}));
  LWEnvKeyframeID k1 = env->findKey(e, 1.0);
  ASSERT_NE(k1, nullptr);
  EXPECT_EQ(keyAttribute(env, e, k1, LWKEY_VALUE), 10.0);
  double time = 1.0;
  // Setting a key's time is refused with 0, while setting its value below returns 1.
  EXPECT_EQ(env->keySet(e, k1, LWKEY_TIME, &time), 0);  // the host cannot set a key's time
  EXPECT_EQ(env->findKey(e, 1.5), nullptr);
  // At 1.5, halfway between 10 at time 1 and 20 at time 2, the value is 15; before the first key
  // and after the last one the end values hold.
  EXPECT_DOUBLE_EQ(env->evaluate(e, 1.5), 15.0);
  EXPECT_EQ(env->evaluate(e, -1.0), 0.0);
  EXPECT_EQ(env->evaluate(e, 5.0), 20.0);
  double value = 12.0;
  EXPECT_EQ(env->keySet(e, k1, LWKEY_VALUE, &value), 1);
  EXPECT_EQ(env->evaluate(e, 1.0), 12.0);
  env->destroyKey(e, k1);
  EXPECT_EQ(env->findKey(e, 1.0), nullptr);
  // With the key at 1 removed, 1.0 falls halfway between 0 at time 0 and 20 at time 2, giving 10.
  EXPECT_EQ(env->evaluate(e, 1.0), 10.0);
  // A key created at an existing time replaces its value.
  env->createKey(e, 2.0, 7.0);
  // Still two keys, at 0 and 2; the key at 2 now has the value 7.
  EXPECT_EQ(host.envelopes().envelope(e)->keys.size(), 2u);
  EXPECT_EQ(env->evaluate(e, 2.0), 7.0);
  env->destroy(e);
}

struct Recorded {
  std::vector<int> events;
};
// Appends each event to the owner's list given as data; the return value is always 0.
int record(void* data, LWEnvelopeID, int event, void*) {
  static_cast<Recorded*>(data)->events.push_back(event);
  return 0;
}

TEST_F(Envelopes, EventsReachEachOwnersCallbackUntilThatOwnerUnhooks) {
  LWEnvelopeID e = env->create(nullptr, "E", 0);
  Recorded r, other;
  EXPECT_EQ(env->setEnvEvent(e, record, &r), 1);
  EXPECT_EQ(env->setEnvEvent(e, record, &other), 1);  // a second owner, told apart by its data
  LWEnvKeyframeID k = env->createKey(e, 0.0, 1.0);
  double value = 2.0;
  env->keySet(e, k, LWKEY_VALUE, &value);
  env->destroyKey(e, k);
  // Unhooking takes the owner's data: a null data unhooks nobody and is a fault.
  EXPECT_EQ(env->setEnvEvent(e, nullptr, nullptr), 0);
  // The null unhook is logged as one module fault.
  EXPECT_EQ(host.logged("module").size(), 1u);
  // Unhooks only r; the later key insert reaches only other.
  EXPECT_EQ(env->setEnvEvent(e, nullptr, &r), 1);
  env->createKey(e, 1.0, 1.0);
  EXPECT_EQ(r.events, (std::vector<int>{LWEEVNT_KEY_INSERT, LWEEVNT_KEY_VALUE, LWEEVNT_KEY_DELETE}));
  EXPECT_EQ(other.events, (std::vector<int>{LWEEVNT_KEY_INSERT, LWEEVNT_KEY_VALUE, LWEEVNT_KEY_DELETE,
                                            LWEEVNT_KEY_INSERT}));
  // r is hooked again so that the destroy event reaches it.
  env->setEnvEvent(e, record, &r);
  env->destroy(e);
  EXPECT_EQ(r.events.back(), LWEEVNT_DESTROY);
}

// As the real host may, every createGroup makes a group of its own, kept
// until the plug-in destroys it.
TEST_F(Envelopes, EveryCreateGroupMakesAGroupKeptUntilDestroyed) {
  LWItemID a = host.addItem(LWI_OBJECT, "A");
  LWItemID b = host.addItem(LWI_OBJECT, "B");
  // The count is taken first because the host may already hold groups, such as those for the
  // items.
  const std::size_t count = host.envelopes().groups().size();
  LWChanGroupID flex = env->createGroup(info->chanGroup(a), "Flexmorph");
  // The same parent and name still give a new, distinct group.
  LWChanGroupID second = env->createGroup(info->chanGroup(a), "Flexmorph");
  EXPECT_NE(second, flex);
  EXPECT_EQ(host.envelopes().groups().size(), count + 2);
  LWChanGroupID onB = env->createGroup(info->chanGroup(b), "Flexmorph");
  LWChanGroupID nested = env->createGroup(second, "Flexmorph");
  EXPECT_EQ(static_cast<const ChanGroup*>(onB)->path, "B/Flexmorph");
  // A nested group's path extends its parent group's path.
  EXPECT_EQ(static_cast<const ChanGroup*>(nested)->path, "A/Flexmorph/Flexmorph");
  env->destroyGroup(flex);
  // Four groups were added and one destroyed: count + 4 - 1.
  EXPECT_EQ(host.envelopes().groups().size(), count + 3);
  EXPECT_TRUE(host.logged("module").empty());
  // Destroying the same handle again is logged as a module fault and removes nothing.
  env->destroyGroup(flex);  // twice
  EXPECT_EQ(host.logged("module").size(), 1u);
  EXPECT_EQ(host.envelopes().groups().size(), count + 3);
}

TEST_F(Envelopes, ParameterValueStateAndEnvelopesInItsChannelGroup) {
  LWItemID item = host.addItem(LWI_OBJECT, "Spline");
  LWChanGroupID group = env->createGroup(info->chanGroup(item), "Flexmorph");
  LWVParmID p = vp->create(LWVP_DIST, -1);
  ASSERT_NE(p, nullptr);
  vp->setup(p, "Position", group, nullptr, nullptr, nullptr, nullptr);
  double v[3] = {2.5, 9.0, 9.0};
  // A scalar reads only v[0]; getVal then reports 0 for the unused components.
  vp->setVal(p, v);
  double out[3] = {-1, -1, -1};
  vp->getVal(p, 0.0, nullptr, out);
  EXPECT_EQ(out[0], 2.5);
  EXPECT_EQ(out[1], 0.0);  // a scalar has one component
  EXPECT_EQ(vp->getState(p), 0);
  LWEnvelopeID envs[3];
  vp->getEnv(p, envs);
  EXPECT_EQ(envs[0], nullptr);

  vp->setState(p, LWVPSF_ENV | LWVPSF_TEX);
  // Only the envelope flag is kept: asking for a texture has no effect without a texture type.
  EXPECT_EQ(vp->getState(p), LWVPSF_ENV);  // no texture without a texture type
  vp->getEnv(p, envs);
  ASSERT_NE(envs[0], nullptr);
  EXPECT_EQ(envs[1], nullptr);
  // The envelope is filed under the item/group path and named after the parameter.
  EXPECT_EQ(host.envelopes().find("Spline/Flexmorph", "Position"), host.envelopes().envelope(envs[0]));
  env->createKey(envs[0], 1.0, 4.5);  // the envelope starts with a key of the value at 0
  vp->getVal(p, 0.5, nullptr, out);
  // Going from 2.5 at time 0 to 4.5 at time 1 gives 3.5 at 0.5.
  EXPECT_DOUBLE_EQ(out[0], 3.5);
  vp->setState(p, 0);
  // Clearing the state removes the envelope from the host entirely.
  EXPECT_TRUE(host.envelopes().all().empty());
  vp->destroy(p);
}

TEST_F(Envelopes, ParameterSavesAndLoadsInsideTheCallersLines) {
  LWVParmID p = vp->create(LWVP_FLOAT | LWVPF_VECTOR, -1);
  vp->setup(p, "Size", nullptr, nullptr, nullptr, nullptr, nullptr);
  double v[3] = {1.0, 2.0, 3.0};
  vp->setVal(p, v);
  vp->setState(p, LWVPSF_ENV);
  LWEnvelopeID envs[3];
  vp->getEnv(p, envs);
  // The third component is 3 at time 0 and 5 at time 2, so it should read 4 at time 1 after
  // loading.
  env->createKey(envs[2], 2.0, 5.0);

  LineWriter writer;
  // The lengths count the terminating zero: "{ VParam : " is 11 bytes plus one. The caller writes
  // its own opener and closer around the parameter's lines.
  writer.state()->write(writer.state()->writeData, "{ VParam : ", 12);
  // A null result means the save succeeded.
  ASSERT_EQ(vp->save(p, writer.state()), nullptr);
  writer.state()->write(writer.state()->writeData, "}    ", 6);
  EXPECT_TRUE(writer.faults().empty());

  std::vector<std::string> lines = writer.lines();
  // The terminator keeps the reader from running past the written lines.
  lines.push_back("End All");
  LineReader reader(lines);
  char buf[256];
  // The opener is consumed here, as the caller would, so load starts at the parameter's own first
  // line.
  reader.state()->read(reader.state()->readData, buf, 256);  // the caller's opener
  LWVParmID q = vp->create(LWVP_FLOAT | LWVPF_VECTOR, -1);
  vp->setup(q, "Size", nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(vp->load(q, reader.state()), nullptr);
  // The parameter read exactly its own lines: the caller's closer comes next.
  const int count = reader.state()->read(reader.state()->readData, buf, 256);
  ASSERT_EQ(count, 5);  // the host's count; it stores no terminating zero
  EXPECT_EQ(std::string(buf, 5), "}    ");
  double out[3];
  vp->getVal(q, 1.0, nullptr, out);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 2.0);
  EXPECT_DOUBLE_EQ(out[2], 4.0);
  EXPECT_EQ(vp->getState(q), LWVPSF_ENV);
  vp->destroy(p);
  vp->destroy(q);
}

TEST_F(Envelopes, ParameterCopyTakesValueStateAndKeys) {
  LWVParmID from = vp->create(LWVP_ANGLE, -1);
  LWVParmID to = vp->create(LWVP_ANGLE, -1);
  vp->setup(from, "A", nullptr, nullptr, nullptr, nullptr, nullptr);
  vp->setup(to, "B", nullptr, nullptr, nullptr, nullptr, nullptr);
  double v[3] = {3, 0, 0};
  vp->setVal(from, v);
  vp->setState(from, LWVPSF_ENV);
  LWEnvelopeID envs[3];
  vp->getEnv(from, envs);
  // 3 at time 0 and 7 at time 2 give 5 at time 1, in the copy as well.
  env->createKey(envs[0], 2.0, 7.0);
  ASSERT_EQ(vp->copy(to, from), nullptr);
  double out[3];
  vp->getVal(to, 1.0, nullptr, out);
  EXPECT_EQ(out[0], 5.0);
  LWEnvelopeID copied[3];
  vp->getEnv(to, copied);
  ASSERT_NE(copied[0], nullptr);
  EXPECT_NE(copied[0], envs[0]);  // its own envelope, not a shared one
  // The copy's envelope is named after the target parameter "B", not the source.
  EXPECT_EQ(host.envelopes().envelope(copied[0])->name, "B");
  vp->destroy(from);
  // Destroying the source leaves the copy's value and keys intact.
  vp->getVal(to, 1.0, nullptr, out);
  EXPECT_EQ(out[0], 5.0);
  vp->destroy(to);
}

int forward(LWVParmID, void* data, int event, void*) {
  // Records each event in the vector passed as data.
  static_cast<std::vector<int>*>(data)->push_back(event);
  return 7;
}

TEST_F(Envelopes, ParameterEventsReachItsCallback) {
  LWVParmID p = vp->create(LWVP_FLOAT, -1);
  std::vector<int> seen;
  // The fifth argument is the event callback and the last one is its data.
  vp->setup(p, "X", nullptr, nullptr, forward, nullptr, &seen);
  double v[3] = {1, 0, 0};
  EXPECT_EQ(vp->setVal(p, v), 1);
  vp->setState(p, LWVPSF_ENV);
  vp->setState(p, LWVPSF_ENV);  // no change, no event
  LWEnvelopeID envs[3];
  vp->getEnv(p, envs);
  env->createKey(envs[0], 1.0, 2.0);
  vp->editEnv(p);  // the host tells of no editor opening
  // In order, the three events match setVal, the first setState and the new key; the repeated
  // setState and editEnv add none.
  EXPECT_EQ(seen, (std::vector<int>{LWVPEC_ENVUPDATE, LWVPEC_ENVNEW, LWVPEC_ENVUPDATE}));
  // The host destroying the envelope leaves the parameter without one, not with a stale handle.
  env->destroy(envs[0]);
  vp->getEnv(p, envs);
  EXPECT_EQ(envs[0], nullptr);
  // With its envelope gone, the state falls back to 0.
  EXPECT_EQ(vp->getState(p), 0);
  vp->destroy(p);
}

TEST_F(Envelopes, UnknownHandlesAreLoggedNotFollowed) {
  LWVParmID p = vp->create(LWVP_FLOAT, -1);
  std::vector<int> seen;
  vp->setup(p, "X", nullptr, nullptr, forward, "plug", &seen);
  EXPECT_EQ(host.vparms().parm(p)->pluginName, "plug");
  vp->destroy(p);
  double out[3] = {1, 1, 1};
  // After destroy the handle is unknown: getVal writes 0 instead of following it, and the call is
  // logged as a module fault.
  vp->getVal(p, 0, nullptr, out);  // a destroyed handle
  EXPECT_EQ(out[0], 0.0);
  EXPECT_FALSE(host.logged("module").empty());
}

}  // namespace
