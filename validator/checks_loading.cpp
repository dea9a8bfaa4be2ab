// Loading: the descriptor as a host reads it, the server table and tag lists,
// activation with every record version, and loading and unloading again and again.

#include <cstring>
#include <string>

#include "validator/check.h"
#include "validator/module_host.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_module.h"
#include "simhost/shared_library.h"

namespace flexhost::validate {

namespace {

// The module file opened as a host opens it, without the simulated host.
class ModuleFile {
 public:
  // Opens the library and looks up the descriptor symbol. If either step fails, descriptor_ stays
  // null and error_ says why: the opener's message, or the missing symbol's name.
  explicit ModuleFile(const std::string& path) : handle_(simhost::openLibrary(path, &error_)) {
    if (handle_ == nullptr) return;
    descriptor_ = static_cast<const ModuleDescriptor*>(simhost::librarySymbol(handle_, MOD_DESCRIPTOR_SYMBOL));
    if (descriptor_ == nullptr) error_ = std::string("no symbol ") + MOD_DESCRIPTOR_SYMBOL;
  }
  ~ModuleFile() {
    // Closes only a library that opened, so a failed open leaves nothing to release.
    if (handle_ != nullptr) simhost::closeLibrary(handle_);
  }
  // Copying is deleted because the destructor closes the handle. A copy would close the same
  // library twice.
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  const ModuleDescriptor* descriptor() const { return descriptor_; }
  const std::string& error() const { return error_; }

 private:
  void* handle_;
  const ModuleDescriptor* descriptor_ = nullptr;
  std::string error_;
};

// The global function handed to activation. It answers null to every request, so the module sees a
// host with no globals. Its address is also compared against the private data later.
void* noService(const char*, int) { return nullptr; }

struct ExpectedServer {
  const char* className;
  const char* name;
};
// The server records the table must list, in this order.
constexpr ExpectedServer kServerOrder[] = {{"DisplacementHandler", kDeformerServer},
                                           {"DisplacementInterface", kDeformerServer},
                                           {"CustomObjHandler", kSplineServer},
                                           {"CustomObjInterface", kSplineServer}};
// The tag code expected at each position of every server's tag list. Their count is the expected
// number of tags.
constexpr std::uint32_t kTagCodes[] = {0x409, 0x411, 0x10000, 0x40000};

// Reports a failure through the context and still returns null, so callers only need to test for
// null.
const ModuleDescriptor* openDescriptor(ModuleFile& file, CheckContext& context) {
  if (file.descriptor() == nullptr) {
    context.fail("cannot open " + context.modulePath() + ": " + file.error());
  }
  return file.descriptor();
}

void checkDescriptor(CheckContext& context) {
  ModuleFile file(context.modulePath());
  const ModuleDescriptor* d = openDescriptor(file, context);
  if (d == nullptr) return;
  context.expect(d->sysSync == MOD_SYSSYNC, "sync word is " + std::to_string(d->sysSync) + ", expected 0x04121994");
  context.expect(d->sysVersion == MOD_SYSVER, "system version is " + std::to_string(d->sysVersion) + ", expected 3");
  context.expect(d->sysMachine == MOD_MACHINE, "machine code is " + std::to_string(d->sysMachine) + ", expected 0x300");
  // Returns before startup, since calling a null entry would crash the check itself.
  if (!context.expect(d->startup != nullptr && d->shutdown != nullptr && d->serverDefs != nullptr,
                      "startup, shutdown or server table missing")) {
    return;
  }
  // The token from startup is handed back to shutdown, pairing one startup with one shutdown.
  void* token = d->startup();
  context.expect(token != nullptr, "startup returned null");
  d->shutdown(token);
}

void checkServerTable(CheckContext& context) {
  ModuleFile file(context.modulePath());
  const ModuleDescriptor* d = openDescriptor(file, context);
  if (d == nullptr || d->serverDefs == nullptr) return;
  std::size_t i = 0;
  // Stops at a record with a null class name, or after 16 records, so a table with no terminator
  // cannot run on without end.
  for (; d->serverDefs[i].className != nullptr && i < 16; ++i) {
    const ServerRecord& r = d->serverDefs[i];
    const std::string label = "server " + std::to_string(i + 1);
    // Extra records fail but keep the count going, so the final message reports how many the table
    // really lists.
    if (i >= std::size(kServerOrder)) {
      context.fail(label + " (" + r.className + ") is one more than the four servers");
      continue;
    }
    context.expect(std::strcmp(r.className, kServerOrder[i].className) == 0,
                   label + " has class " + r.className + ", expected " + kServerOrder[i].className);
    context.expect(r.name != nullptr && std::strcmp(r.name, kServerOrder[i].name) == 0,
                   label + " has name " + (r.name ? r.name : "(null)") + ", expected " + kServerOrder[i].name);
    context.expect(r.activate != nullptr, label + " has no activation");
    if (!context.expect(r.tagInfo != nullptr, label + " has no tag list")) continue;
    std::size_t t = 0;
    // Tag lists stop at a null string, or after 8 entries.
    for (; r.tagInfo[t].string != nullptr && t < 8; ++t) {
      context.expect(std::strcmp(r.tagInfo[t].string, kServerOrder[i].name) == 0,
                     label + " tag " + std::to_string(t + 1) + " has the string " + r.tagInfo[t].string);
      // The bound on t is checked before kTagCodes is indexed, so a fifth tag fails without
      // reading past the array.
      context.expect(t < std::size(kTagCodes) && r.tagInfo[t].tag == kTagCodes[t],
                     label + " tag " + std::to_string(t + 1) + " has the code " + std::to_string(r.tagInfo[t].tag));
    }
    // After the loop, t indexes the entry that ended the list. With four tags, t is 4, and
    // tagInfo[4].tag must be zero.
    context.expect(t == std::size(kTagCodes) && r.tagInfo[t].tag == 0,
                   label + " has " + std::to_string(t) + " tags, expected 4 and a zero terminator");
  }
  context.expect(i == std::size(kServerOrder), "the table lists " + std::to_string(i) + " servers, expected 4");
  // When the loop ended on a null class name, i is the terminator's index. All four of its fields
  // must then be null.
  const ServerRecord& end = d->serverDefs[i];
  context.expect(end.className == nullptr && end.name == nullptr && end.activate == nullptr && end.tagInfo == nullptr,
                 "the server table does not end with a record of four zero words");
}

// The versions a server's activation takes: custom objects 5 to 8,
// displacements 5 and 6 (every generation's record the module reads right),
// interfaces 4 and 5 while the module knows of no host that takes 4 as a
// first-generation interface (this host answers no global at all).
bool supportedVersion(const std::string& cls, int version) {
  // A class matching neither handler test falls through to the last line, so both interface
  // classes accept only versions 4 and 5.
  if (cls == "CustomObjHandler") return version >= 5 && version <= 8;
  if (cls == "DisplacementHandler") return version >= 5 && version <= 6;
  return version == 4 || version == 5;
}

// Every version from 0 to 10: only the supported ones fill the record, the
// others return 1 and leave every byte of it as it was.
void checkActivations(CheckContext& context) {
  ModuleFile file(context.modulePath());
  const ModuleDescriptor* d = openDescriptor(file, context);
  if (d == nullptr || d->serverDefs == nullptr) return;
  // A single startup serves every handler record. Interface records each restart the module before
  // they are tested.
  void* token = d->startup();
  // Every byte of each record is filled with this value before activation, so an entry the module
  // never wrote still holds the pattern.
  constexpr unsigned char kFill = 0xA5;
  for (std::size_t i = 0; d->serverDefs[i].className != nullptr && i < 16; ++i) {
    const ServerRecord& r = d->serverDefs[i];
    if (r.activate == nullptr) continue;
    const std::string cls = r.className;
    const bool handler = cls == "CustomObjHandler" || cls == "DisplacementHandler";
    const bool iface = cls == "CustomObjInterface" || cls == "DisplacementInterface";
    if (iface) {
      // The handlers' versions above told the module of a 2020 host; a new
      // load forgets it, as a new host would.
      d->shutdown(token);
      token = d->startup();
    }
    // Versions 0 through 10 cover both sides of every supported range. For example, custom objects
    // must refuse 4 and 9 but accept 5 through 8.
    for (int version = 0; version <= 10; ++version) {
      const std::string label = cls + " " + (r.name ? r.name : "") + " version " + std::to_string(version);
      if (handler) {
        LWInstanceFuncs inst;
        LWItemFuncs item;
        LWRenderFuncs rend;
        LWCustomObjHandler record;
        std::memset(&inst, kFill, sizeof inst);
        std::memset(&item, kFill, sizeof item);
        std::memset(&rend, kFill, sizeof rend);
        std::memset(&record, kFill, sizeof record);
        // The sub-record pointers are set after the fill, so they are real addresses and only the
        // other fields keep the pattern.
        record.inst = &inst;
        record.item = &item;
        record.rend = &rend;
        // Copies taken after the pointers are set let an unsupported version be checked byte for
        // byte.
        const LWInstanceFuncs instBefore = inst;
        const LWItemFuncs itemBefore = item;
        const LWRenderFuncs rendBefore = rend;
        const LWCustomObjHandler recordBefore = record;
        // The service argument is noService and the last argument is null.
        const int status = r.activate(version, &noService, &record, nullptr);
        if (supportedVersion(cls, version)) {
          context.expect(status == 0, label + ": returned " + std::to_string(status) + ", expected 0");
          LWCustomObjHandler untouched;
          std::memset(&untouched, kFill, sizeof untouched);
          // The 13 function entries a supported version must fill. Each is checked below against
          // null and against the fill pattern.
          void* filled[] = {reinterpret_cast<void*>(inst.create), reinterpret_cast<void*>(inst.destroy),
                            reinterpret_cast<void*>(inst.copy),   reinterpret_cast<void*>(inst.load),
                            reinterpret_cast<void*>(inst.save),   reinterpret_cast<void*>(inst.descln),
                            reinterpret_cast<void*>(item.useItems), reinterpret_cast<void*>(item.changeID),
                            reinterpret_cast<void*>(rend.init),   reinterpret_cast<void*>(rend.cleanup),
                            reinterpret_cast<void*>(rend.newTime), reinterpret_cast<void*>(record.evaluate),
                            reinterpret_cast<void*>(record.flags)};
          for (std::size_t k = 0; k < std::size(filled); ++k) {
            // A pointer filled with kFill equals any entry the module left untouched.
            void* stale;
            std::memset(&stale, kFill, sizeof stale);
            context.expect(filled[k] != nullptr && filled[k] != stale,
                           label + ": entry " + std::to_string(k + 1) + " of the record is not set");
          }
          // The instance functions' private data must hold the very function passed as the service
          // argument.
          context.expect(inst.priv == reinterpret_cast<void*>(&noService),
                         label + ": the private data is not the host global function");
        } else {
          context.expect(status == 1, label + ": returned " + std::to_string(status) + ", expected 1");
          // A refused version must leave all four records exactly as they were, including the
          // sub-records reached through the main record.
          context.expect(std::memcmp(&inst, &instBefore, sizeof inst) == 0 &&
                             std::memcmp(&item, &itemBefore, sizeof item) == 0 &&
                             std::memcmp(&rend, &rendBefore, sizeof rend) == 0 &&
                             std::memcmp(&record, &recordBefore, sizeof record) == 0,
                         label + ": an unsupported version wrote into the record");
        }
      } else if (iface) {
        LWInterface record;
        std::memset(&record, kFill, sizeof record);
        const LWInterface before = record;
        const int status = r.activate(version, &noService, &record, nullptr);
        if (supportedVersion(cls, version)) {
          context.expect(status == 0, label + ": returned " + std::to_string(status) + ", expected 0");
          context.expect(record.panel == nullptr, label + ": the panel is not null");
          context.expect(record.command == nullptr, label + ": the command entry is not null");
          // Options must be written with a real entry, while panel and command are written as
          // null.
          context.expect(record.options != nullptr && record.options != before.options, label + ": no options entry");
          // The instance field still holds the fill pattern, so any write to it shows here.
          context.expect(record.inst == before.inst, label + ": the instance field was written");
        } else {
          context.expect(status == 1, label + ": returned " + std::to_string(status) + ", expected 1");
          context.expect(std::memcmp(&record, &before, sizeof record) == 0,
                         label + ": an unsupported version wrote into the record");
        }
      }
    }
  }
  // Ends the last startup, whether it came before the loop or from the final interface restart.
  d->shutdown(token);
}

// Each round loads the module into the simulated host, uses both servers
// through a frame pass, then unloads it with its instances still applied.
void checkLoadUnload(CheckContext& context) {
  // 50 rounds, or 100 when the strictness is above 5.
  const int rounds = 50 * (context.strictness() > 5 ? 2 : 1);
  simhost::Host host;
  // The items are built once, before any load, so each round reloads the module into the same
  // scene.
  const LWItemID mesh = host.addItem(LWI_OBJECT, "Mesh");
  const LWItemID spline = host.addItem(LWI_OBJECT, "Spline");
  const LWItemID anchor = host.addItem(LWI_OBJECT, "AnchorPoint");
  host.setMesh(mesh, {{0, 0, 0}, {0, 0, 1}, {0, 1, 2}});
  host.setKey(anchor, simhost::CH_Z, 1.0, 4.0);
  for (int round = 0; round < rounds; ++round) {
    const std::string label = "round " + std::to_string(round + 1);
    if (!host.loadModule(context.modulePath())) {
      context.fail(label + ": " + host.error());
      return;
    }
    int usable = 0;
    // All four servers must be usable after each load, not just the first one.
    for (const simhost::LoadedServer& s : host.module()->servers()) {
      usable += s.usable ? 1 : 0;
    }
    context.expect(usable == 4, label + ": " + std::to_string(usable) + " usable servers, expected 4");
    LWInstance s = host.applyServer(spline, kSplineClass, kSplineServer);
    LWInstance d = host.applyServer(mesh, kDeformerClass, kDeformerServer);
    if (!context.expect(s != nullptr && d != nullptr, label + ": a server refused to apply")) return;
    // Each settings block links its instance by numeric item ID: the spline object to the anchor,
    // and the deformer to the spline item.
    host.loadInstance(s, {"{ spList : ", "  itemID : " + std::to_string(itemIdValue(anchor)), "}    ", "End All"});
    host.loadInstance(d, {"{ Spline List : ", "  itemID : " + std::to_string(itemIdValue(spline)), "}    ", "End All"});
    // The frame advances with the round, wrapping after 39.
    host.goToFrame(round % 40);
    // Even rounds remove the spline instance first. Odd rounds unload with both servers applied.
    if (round % 2 == 0) {
      host.removeServer(s);
    }
    host.unloadModule();
    // Unloading must end every instance still applied, leaving the host with none.
    context.expect(host.instances().empty(), label + ": instances left after unloading");
  }
}

}  // namespace

void addLoadingChecks(std::vector<Check>& checks) {
  checks.push_back({"loading.descriptor", 1, checkDescriptor});
  checks.push_back({"loading.server-table", 1, checkServerTable});
  checks.push_back({"loading.activation-versions", 1, checkActivations});
  checks.push_back({"loading.load-unload", 1, checkLoadUnload});
}

}  // namespace flexhost::validate
