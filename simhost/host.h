#pragma once
// The simulated host: owns the scene, the loaded module, the server instances
// and one small service object per global service, and drives the frame loop.
//
// The module reaches services through a plain C global function without a
// context argument, so exactly one host is "current" at a time: a Host makes
// itself current when constructed and gives the place back to the host that
// was current before it when destroyed. Every service record it hands out
// acts on the current host.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lwsdk/lw_host.h"
#include "simhost/bounded_record.h"
#include "simhost/host_generation.h"
#include "simhost/module_loader.h"
#include "simhost/scene.h"
#include "simhost/snapshot.h"

namespace simhost {

class ItemInfoService;
class InterfaceInfoService;
class CommandService;
class MessageService;
class GlobalMemoryService;
class InstanceUpdateService;
class ObjectInfoService;
class EnvelopeService;
class VParmService;
class SceneInfoService;
class TimeInfoService;
class ViewportInfoService;
class RasterService;
class PanelService;
class WindowSystem;
class ColorPickerService;
class ContextMenuService;
class SceneObjectsService;

// One server applied to one item.
struct AppliedServer {
  LoadedServer* server = nullptr;
  LWInstance instance = nullptr;
  Item* item = nullptr;
  // The items the instance said it uses (useItems after create, load and
  // every changeID); usesAll for LWITEM_ALL.
  std::vector<LWItemID> uses;
  bool usesAll = false;
  // The channel groups and envelopes made while the instance was created
  // (serials from, to): those still there after its destroy are reported.
  std::uint64_t madeFrom = 0, madeTo = 0;
};

// A line drawn by a custom object during the last frame pass.
struct DrawnLine {
  LWItemID item;
  int view;
  Vec3 a, b;
  int csys;
  std::array<float, 4> color;
  bool overlay = false;  // the object asked to be drawn over everything (LWCOF_NO_DEPTH_BUFFER)
};

// Deformed points of one object after the last frame pass.
struct DeformedMesh {
  bool world = false;       // positions in world coordinates (the servers asked for LWDMF_WORLD)
  std::vector<Vec3> points;  // in point order
};

// What the host has logged (commands rejected, module faults, messages shown).
struct LogEntry {
  std::string kind;  // "command", "rejected", "error", "question", "module" (a fault), "editor" (an editor the module opened)
  std::string text;  // UTF-8
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* current();
  // The global function handed to the module.
  static void* global(const char* serviceName, int useMode);

  // --- services ---
  // A withheld service is looked up as null.
  void withhold(const std::string& serviceName) { withheld_.insert(serviceName); }
  void restore(const std::string& serviceName) { withheld_.erase(serviceName); }
  void* lookup(const std::string& serviceName);
  const std::vector<std::string>& lookups() const { return lookups_; }  // every name asked for, in order
  // The names asked for that this host answered, each once, in the order first asked.
  std::vector<std::string> answeredLookups() const;
  void clearLookups() { lookups_.clear(); }

  // --- generation ---
  // The host generation played; set it before loading the module.
  const HostGeneration& generation() const { return generation_; }
  void setGeneration(const HostGeneration& generation);
  // A text the module handed that the host's encoding cannot read: logged
  // once per text as a module fault.
  void reportForeignText(const char* text);

  // --- module ---
  // Loads the module file; false with error() naming the file and the fault.
  bool loadModule(const std::string& path);
  // Loads the Flexmorph.p of this build.
  bool loadModule();
  // Attaches a descriptor linked into the caller (test modules).
  bool attachModule(const ModuleDescriptor* descriptor, const std::string& label = "module");
  // Destroys every instance, then shuts the module down and closes it.
  void unloadModule();
  Module* module() { return module_.get(); }
  const std::string& error() const { return error_; }

  // --- scene ---
  Scene& scene() { return scene_; }
  const Scene& scene() const { return scene_; }
  LWItemID addItem(int type, const std::string& name, LWItemID parent = nullptr, LWItemID boneObject = nullptr);
  Item* item(LWItemID id) const { return scene_.find(id); }
  LWItemID id(const Item& item) const { return scene_.id(item); }
  // Keys one channel (CH_X ... CH_SZ) of an item.
  void setKey(LWItemID item, int channel, double time, double value);
  // Sets an unkeyed value (the channel's value while it has no keys).
  void setValue(LWItemID item, int channel, double value);
  Vec3 param(LWItemID item, int code, double time) const;
  void setMesh(LWItemID object, const std::vector<std::array<float, 3>>& points);
  // The object's faces, flat: face f uses pointIndices[starts[f] .. starts[f + 1]).
  void setPolygons(LWItemID object, std::vector<std::uint32_t> pointIndices, std::vector<std::uint32_t> starts);
  // Adds a weight map; values by point index, absent points without a value.
  void addWeightMap(LWItemID object, const std::string& name, const std::vector<std::optional<float>>& values);
  LWItemID lastItem(int type) const;
  LWItemID findItem(const std::string& name) const;  // first item of any type with that name, or 0

  // --- selection (what "LW Interface Info 3" reports) ---
  void select(const std::vector<LWItemID>& items);
  std::vector<LWItemID> selection() const;
  std::vector<Item*>& selectedItems() { return selection_; }
  // The selection as the zero-terminated array "LW Interface Info 3" hands out.
  const LWItemID* selectionArray();

  // --- instances ---
  // Applies a handler server to an item through the module's create; null
  // with the module's refusal in *refusal (decoded to UTF-8).
  LWInstance applyServer(LWItemID item, const std::string& className, const std::string& serverName,
                         std::string* refusal = nullptr);
  // Destroys one applied instance.
  void removeServer(LWInstance instance);
  std::vector<AppliedServer*> instancesOn(LWItemID item, const std::string& className = {});
  const std::vector<std::unique_ptr<AppliedServer>>& instances() const { return applied_; }
  AppliedServer* applied(LWInstance instance);
  // Activates the interface server for the instance (inst set) and calls its
  // options, as each opening of the options does; false when there is none
  // or its activation refused (logged as "module").
  bool openOptions(LWInstance instance);
  // The instance's one-line description for the host's server lists:
  // descln's text (UTF-8), or the server's name without one.
  std::string describe(LWInstance instance);
  // Renumbered items: tells every instance (or only the given ones).
  void sendChangeId(const std::vector<IdPair>& pairs, const std::vector<AppliedServer*>* only = nullptr);
  // An item's data changed (keys, values, parent, colour, mesh): as the real
  // host does, every instance hears of it through changeID with a pair whose
  // old and new identifiers are the same, once the outermost module call
  // returns (at once outside one).
  void noteItemEdited(Item& edited);
  // The settings lines an instance writes now.
  std::vector<std::string> saveInstance(LWInstance instance, std::vector<std::string>* faults = nullptr);
  // Feeds lines to an instance's load; returns its error text or empty.
  std::string loadInstance(LWInstance instance, const std::vector<std::string>& lines);
  // The buffer length the module asked for at its last read of a load (0 when it read nothing).
  int lastReadLength() const { return lastReadLength_; }

  // --- commands ---
  // Runs a command text as a user's macro would; 1 when accepted, 0 when rejected.
  int runCommand(const std::string& text);
  const std::vector<std::string>& commandsRun() const { return commands_; }
  // A host may turn a command away that it would otherwise run (an item
  // locked, a tool holding the scene): while a refusal is set, every command
  // text for which it answers true is rejected before it acts. Null for none.
  using CommandRefusal = std::function<bool(const std::string& text)>;
  void setCommandRefusal(CommandRefusal refusal) { commandRefusal_ = std::move(refusal); }

  // --- time and frame loop ---
  double framesPerSecond() const { return fps_; }
  void setFramesPerSecond(double fps) { fps_ = fps; }
  double time() const { return scene_.time(); }
  int frame() const;
  // Moves the current time (ends unkeyed edits) and runs a frame pass.
  void goToFrame(int frame);
  void goToTime(double time);
  // newTime on every instance, then displacement and custom-object evaluation.
  void runFramePass();
  // Draws the custom objects again, as the host redraws its viewports (after
  // a view changed): no newTime, no displacement.
  void redrawViews();
  // The order in which a displacement pass evaluates a mesh's points. The host
  // promises a plug-in one evaluation per point, not their order: in order,
  // reversed, or shuffled again at every pass from a seed.
  enum class PointOrder { InOrder, Reversed, Shuffled };
  struct EvaluationOrder {
    PointOrder order = PointOrder::InOrder;
    std::uint64_t seed = 0;
  };
  void setEvaluationOrder(const EvaluationOrder& order);
  const EvaluationOrder& evaluationOrder() const { return evaluationOrder_; }
  // What a host may also do: evaluate every displacement again without a new
  // time (a second refresh, a motion-blur pass), and evaluate only some points
  // (by index, in the order given; the others keep what the last pass gave)
  // at every pass until the subset is cleared.
  void repeatDisplacementPass();
  void setPointSubset(std::vector<std::size_t> points) { pointSubset_ = std::move(points); }
  void clearPointSubset() { pointSubset_.reset(); }
  const DeformedMesh* deformed(LWItemID object) const;
  // Told now and then, per object, how many of the object's point evaluations
  // the displacement servers have done, of how many (a long first pass binds
  // every point); null for none.
  using PointProgress = std::function<void(std::size_t done, std::size_t total)>;
  void setPointProgress(PointProgress progress) { pointProgress_ = std::move(progress); }
  const std::vector<DrawnLine>& drawnLines() const { return lines_; }

  // --- rendering ---
  // Every pass is bracketed by init and cleanup on every instance: init with
  // LWINIT_PREVIEW for an interactive pass, LWINIT_RENDER for a render.
  // As a render node the host offers no command interface, panel, raster,
  // menu or colour services and no interface info (call before the module's
  // instances are made), and every pass is a render pass.
  void becomeRenderNode();
  bool isRenderNode() const { return renderNode_; }
  // One render of the current time on a workstation (F9): init(LWINIT_RENDER),
  // newTime, the displacements, cleanup; a render draws no views.
  void renderFramePass();
  // Between a render's init and cleanup: a host command or any drawing on a
  // panel then is a module fault.
  bool rendering() const { return rendering_; }
  // Whether the module may draw on a panel now: not while rendering, and not
  // into a closed panel from newTime or evaluate. Logs the fault when not.
  bool panelDrawingAllowed(LWPanelID panel, const char* operation);

  // --- views ---
  struct View {
    int type;
    Vec3 position;
    std::array<double, 9> xfrm;
  };
  std::vector<View>& views() { return views_; }
  const std::vector<View>& views() const { return views_; }

  // --- snapshots ---
  Snapshot saveSnapshot();
  // Merges a snapshot into the scene: items get new identifiers after the
  // existing ones; loaded instances hear of them through changeID after load.
  bool loadSnapshot(const Snapshot& snapshot);

  // --- log ---
  void log(const std::string& kind, const std::string& text) { appendRecord(log_, {kind, text}, recordLimit_); }
  const std::vector<LogEntry>& logEntries() const { return log_; }
  std::vector<std::string> logged(const std::string& kind) const;

  // --- record limit ---
  // Keeps only the newest `limit` entries of each record (lookups, commands,
  // log entries, update notices); 0, the default, keeps all. For a host that
  // runs for ever: on such a host a record's size marks no fixed position.
  void limitRecords(std::size_t limit);
  std::size_t recordLimit() const { return recordLimit_; }
  // Empties every record (keeping their storage), for a caller that has read them.
  void clearRecords();

  // --- service objects ---
  MessageService& messages() { return *messages_; }
  GlobalMemoryService& globalMemory() { return *globalMemory_; }
  InstanceUpdateService& updates() { return *updates_; }
  ObjectInfoService& objectInfo() { return *objectInfo_; }
  EnvelopeService& envelopes() { return *envelopes_; }
  VParmService& vparms() { return *vparms_; }
  CommandService& commands() { return *commandService_; }
  SceneInfoService& sceneInfo() { return *sceneInfo_; }
  RasterService& rasters() { return *rasters_; }
  PanelService& panels() { return *panels_; }
  WindowSystem& windowSystem() { return *windowSystem_; }
  ColorPickerService& colorPicker() { return *colorPicker_; }
  ContextMenuService& contextMenus() { return *contextMenus_; }

  // Deletes items as "ClearSelected" does: destroys their instances, renumbers,
  // reports the pairs through changeID.
  void deleteItems(const std::vector<Item*>& items);
  // Copies an item with channels and instances (create + copy); returns the copy.
  Item* cloneItem(Item& source);

  // Module calls nest (a command sent from a panel event may move the time);
  // a frame pass asked for inside a call runs when the outermost call returns.
  class CallGuard {
   public:
    explicit CallGuard(Host& host);
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

   private:
    Host& host_;
  };
  void requestFramePass();

 private:
  void registerServices();
  GlobalWatch globalWatch();
  // Asks the instance which items it uses (after create, load and changeID).
  void askUsedItems(AppliedServer& applied);
  void tellEdits();
  // Logs the channel groups and envelopes an instance made that outlive it.
  void reportLeftovers(const AppliedServer& gone);
  void refreshDataRecord(const std::string& serviceName);
  void* shapeRecord(const std::string& service, const std::string& askedName, void* record);
  // A frame pass bracketed by init(mode) and cleanup on every instance.
  void runPass(int mode);
  void callInit(int mode);
  void callCleanup();
  // Every displacement server on every object with a mesh.
  void evaluateDisplacements();
  // The points of one pass over a mesh of count points, in the order the host chose.
  std::vector<std::uint32_t> pointOrder(std::size_t count);
  void evaluateCustomObjects();

  Scene scene_;
  std::unique_ptr<Module> module_;
  std::string error_;
  std::vector<std::unique_ptr<AppliedServer>> applied_;
  std::vector<Item*> selection_;
  std::vector<LWItemID> selectionIds_;  // zero-terminated, what selectedItems hands out
  double fps_ = 30.0;
  std::vector<View> views_;
  std::map<const Item*, DeformedMesh> deformed_;
  std::vector<DrawnLine> lines_;
  std::vector<std::string> commands_;
  std::vector<LogEntry> log_;
  int lastReadLength_ = 0;
  std::set<std::string> withheld_;
  std::vector<std::string> lookups_;
  std::vector<std::string> missedLookups_;  // names looked up as null since the last activation began
  std::size_t recordLimit_ = 0;
  std::map<std::string, const void*> records_;
  HostGeneration generation_ = defaultHostGeneration();
  // Records this generation lays out otherwise than 7.5, rebuilt at each lookup.
  std::map<std::string, std::unique_ptr<unsigned char[]>> shapedRecords_;
  std::set<std::string> foreignTexts_;
  PointProgress pointProgress_;
  CommandRefusal commandRefusal_;
  std::vector<Item*> editedItems_;  // edits not told yet
  EvaluationOrder evaluationOrder_;
  std::optional<std::vector<std::size_t>> pointSubset_;
  bool renderNode_ = false;
  bool rendering_ = false;
  bool inPass_ = false;  // inside newTime or evaluate of a frame pass
  std::uint64_t shuffles_ = 0;  // shuffled passes so far: each pass shuffles anew
  int callDepth_ = 0;
  bool passPending_ = false;
  Host* previous_ = nullptr;

  std::unique_ptr<ItemInfoService> itemInfo_;
  std::unique_ptr<InterfaceInfoService> interfaceInfo_;
  std::unique_ptr<CommandService> commandService_;
  std::unique_ptr<MessageService> messages_;
  std::unique_ptr<GlobalMemoryService> globalMemory_;
  std::unique_ptr<InstanceUpdateService> updates_;
  std::unique_ptr<ObjectInfoService> objectInfo_;
  std::unique_ptr<EnvelopeService> envelopes_;
  std::unique_ptr<VParmService> vparms_;
  std::unique_ptr<SceneInfoService> sceneInfo_;
  std::unique_ptr<TimeInfoService> timeInfo_;
  std::unique_ptr<ViewportInfoService> viewportInfo_;
  std::unique_ptr<WindowSystem> windowSystem_;
  std::unique_ptr<RasterService> rasters_;
  std::unique_ptr<PanelService> panels_;
  std::unique_ptr<ColorPickerService> colorPicker_;
  std::unique_ptr<ContextMenuService> contextMenus_;
  std::unique_ptr<SceneObjectsService> sceneObjects_;

};

}  // namespace simhost
