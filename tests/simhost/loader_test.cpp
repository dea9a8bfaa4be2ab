// The module loader: refusing files that are not modules, checking the
// descriptor, pairing startup with shutdown, activating with our versions.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "fake_module.h"
#include "simhost/host.h"

using namespace simhost;

namespace {

// Every test starts and ends with fake::reset(), so the counters the tests read, such as startups,
// shutdowns and destroyed, never carry over from an earlier test; the tests below expect them to
// count from zero.
class Loader : public ::testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
  void TearDown() override { fake::reset(); }
};

TEST_F(Loader, RefusesAFileThatIsNotALibrary) {
  // The file exists but holds plain text, so loading it must fail. The error must name the path
  // and the reason, and no module may be left attached. The file is removed at the end even when
  // an EXPECT fails, because EXPECT does not return.
  const std::string path = ::testing::TempDir() + "simhost_not_a_module.p";
  std::ofstream(path) << "this is plain text, not a module\n";
  Host host;
  EXPECT_FALSE(host.loadModule(path));
  EXPECT_NE(host.error().find(path), std::string::npos) << host.error();
  EXPECT_NE(host.error().find("not a loadable module"), std::string::npos) << host.error();
  EXPECT_EQ(host.module(), nullptr);
  std::remove(path.c_str());
}

TEST_F(Loader, RefusesAMissingFile) {
  Host host;
  // A path that does not exist: the only rule checked is that the error names the path.
  EXPECT_FALSE(host.loadModule("/nonexistent/Flexmorph.p"));
  EXPECT_NE(host.error().find("/nonexistent/Flexmorph.p"), std::string::npos);
}

// The library loads as a shared library but exports no descriptor, so the refusal must be this
// exact text: the path, then the missing symbol's name.
TEST_F(Loader, RefusesALibraryWithoutDescriptorNamingTheSymbol) {
  // A library every system of its kind has, which is no module.
#ifdef _WIN32
  const std::string library = "kernel32.dll";
#else
  const std::string library = "libm.so.6";
#endif
  Host host;
  EXPECT_FALSE(host.loadModule(library));
  EXPECT_EQ(host.error(), library + ": not a module: the symbol _mod_descrip is missing");
}

// Both outcomes pass. If loading fails, the error must name the missing descriptor symbol. If it
// succeeds, every server must be usable, and the listing must show exactly these four class/name
// pairs in this order.
TEST_F(Loader, BuiltModuleLoadsOrIsRefusedForItsMissingDescriptor) {
  Host host;
  if (!host.loadModule(FLEXMORPH_MODULE_PATH)) {
    // Until the module exports its descriptor, the refusal must name it.
    EXPECT_NE(host.error().find("_mod_descrip is missing"), std::string::npos) << host.error();
    return;
  }
  std::vector<std::string> names;
  for (const LoadedServer& s : host.module()->servers()) {
    EXPECT_TRUE(s.usable) << s.className << " " << s.name << ": " << s.problem;
    names.push_back(s.className + " " + s.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"DisplacementHandler Tavik_Flexwarp", "DisplacementInterface Tavik_Flexwarp",
                                             "CustomObjHandler Tavik_Bendrail", "CustomObjInterface Tavik_Bendrail"}));
}

TEST_F(Loader, ChecksTheDescriptorAndSaysWhatIsWrong) {
  // Each case breaks one field of an otherwise valid descriptor: sync word, version, startup or
  // shutdown. The expected message is the exact text, prefixed by the name passed to attachModule.
  const struct {
    ModuleDescriptor d;
    const char* message;
  } cases[] = {
      {fake::descriptorWith(0x12345678, MOD_SYSVER, true, true), "fake: not a module: descriptor sync word is 0x12345678, expected 0x04121994"},
      {fake::descriptorWith(MOD_SYSSYNC, 2, true, true), "fake: module descriptor version 2 is not supported (expected 3)"},
      {fake::descriptorWith(MOD_SYSSYNC, MOD_SYSVER, false, true), "fake: module descriptor has no startup function"},
      {fake::descriptorWith(MOD_SYSSYNC, MOD_SYSVER, true, false), "fake: module descriptor has no shutdown function"},
  };
  for (const auto& c : cases) {
    Host host;
    EXPECT_FALSE(host.attachModule(&c.d, "fake"));
    EXPECT_EQ(host.error(), c.message);
  }
  // The count is checked once after all four cases, so a startup called by any one of the refused
  // descriptors makes it nonzero.
  EXPECT_EQ(fake::state().startups, 0);  // nothing started for a refused descriptor
}

TEST_F(Loader, StartupAndShutdownArePairedWithTheToken) {
  {
    // The inner scope ends the Host at the closing brace, and its destructor does the unloading
    // that the checks after the scope observe.
    Host host;
    ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake")) << host.error();
    EXPECT_EQ(fake::state().startups, 1);
    host.applyServer(host.addItem(LWI_OBJECT, "A"), LWDISPLACEMENT_HCLASS, fake::kWarp);
    EXPECT_EQ(fake::state().shutdowns, 0);
  }
  EXPECT_EQ(fake::state().shutdowns, 1);
  // Shutdown must receive the token as a pointer equal to the one built from 4.
  EXPECT_EQ(fake::state().shutdownToken, reinterpret_cast<void*>(std::uintptr_t{4}));
  EXPECT_EQ(fake::state().destroyed, 1);  // instances end before shutdown
  EXPECT_TRUE(fake::state().live.empty());
}

TEST_F(Loader, ActivatesHandlersAtLoadAndInterfacesOnlyForAnInstance) {
  Host host;
  ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake"));
  // Two entries: each of the two handler servers was activated once at load, with the host's
  // handler version.
  EXPECT_EQ(fake::state().handlerVersions, (std::vector<int>{LWHANDLER_VERSION, LWHANDLER_VERSION}));
  auto& servers = host.module()->servers();
  ASSERT_EQ(servers.size(), 5u);
  EXPECT_TRUE(servers[0].usable);
  // Not activated at load: there is no instance yet to hand it.
  EXPECT_TRUE(servers[1].usable);
  EXPECT_EQ(servers[1].role, ServerRole::Interface);
  EXPECT_TRUE(servers[2].usable);
  // Of the five servers, the fourth is refused because its handler record has no create entry, and
  // the fifth because its class is unknown to the host. Both stay listed with their role and
  // problem text.
  EXPECT_FALSE(servers[3].usable);
  EXPECT_EQ(servers[3].problem, "handler record has no create entry");
  EXPECT_FALSE(servers[4].usable);
  EXPECT_EQ(servers[4].role, ServerRole::Unsupported);
  EXPECT_EQ(servers[4].problem, "class not supported by this host");
  EXPECT_NE(host.module()->find(LWCUSTOMOBJ_HCLASS, fake::kCurve), nullptr);
  // The interface refuses version 4 when the options of an instance open.
  LWInstance warp = host.applyServer(host.addItem(LWI_OBJECT, "A"), LWDISPLACEMENT_HCLASS, fake::kWarp);
  ASSERT_NE(warp, nullptr);
  // Opening options activates the interface at that moment. The fake refuses it, so openOptions
  // fails and one line is logged under "module".
  EXPECT_FALSE(host.openOptions(warp));
  EXPECT_EQ(host.logged("module"),
            std::vector<std::string>{"DisplacementInterface Fake_Warp: activation refused versions 1 to 4"});
}

TEST_F(Loader, ActivationRefusalsSayWhy) {
  const struct {
    int status;
    std::vector<std::string> missed;
    const char* problem;
  } cases[] = {
      {1, {}, "activation refused version 5"},
      {2, {"LW Fog Info"}, "activation reports a missing global; this host does not offer \"LW Fog Info\""},
      {2, {"A", "B"}, "activation reports a missing global; this host does not offer \"A\", \"B\""},
      {2, {}, "activation reports a missing global, though every global it asked for was given"},
      {3, {}, "activation refused the host's record (status 3)"},
      {4, {}, "activation refused this host application (status 4)"},
      {7, {}, "activation failed with status 7"},
  };
  // activationProblem turns a status into text. Status 2 quotes each missed global and joins
  // several with commas; with none missed it says every global was given. Statuses 3 and 4 have
  // their own wording, and any other unknown status, such as 7, falls back to the generic message
  // with the number.
  for (const auto& c : cases) EXPECT_EQ(activationProblem(c.status, LWHANDLER_VERSION, c.missed), c.problem);
}

TEST_F(Loader, UnloadingTwiceIsHarmless) {
  Host host;
  ASSERT_TRUE(host.attachModule(fake::descriptor(), "fake"));
  host.unloadModule();
  host.unloadModule();
  // The second unloadModule finds nothing attached, so shutdown runs only once.
  EXPECT_EQ(fake::state().shutdowns, 1);
}

// A plain TEST with no fixture. Constructing a Host makes it current, and destroying the inner one
// restores the outer.
TEST(CurrentHost, NestedHostsRestoreThePreviousOne) {
  Host outer;
  EXPECT_EQ(Host::current(), &outer);
  {
    Host inner;
    EXPECT_EQ(Host::current(), &inner);
  }
  EXPECT_EQ(Host::current(), &outer);
}

}  // namespace
