// Probe.p's descriptor, servers and instances.

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "probe.h"

namespace probe {

namespace {

// Global function from the latest activation. Checks and name lookups go through it, and they
// reach nothing host-side while it is null.
GlobalFunc hostGlobal = nullptr;
// Counts every passing check call. `failed` holds each distinct failure text once, in the order it
// first occurred.
int passed = 0;
std::vector<std::string> failed;
// Addresses of instances that have been created and not yet destroyed; instanceOf accepts nothing
// else.
std::set<Instance*> live;

// Block tokens of the warp's settings.
enum : LWID {
  // Four-character tokens. kProbeBlock is the outer block, kExpect is the nested block, and the
  // rest name leaves or the closing marker.
  kProbeBlock = lwId('P', 'R', 'O', 'B'),
  kLift = lwId('L', 'I', 'F', 'T'),
  kCounts = lwId('C', 'N', 'T', 'S'),
  kLabel = lwId('L', 'A', 'B', 'L'),
  kFollow = lwId('F', 'O', 'L', 'W'),
  kExpect = lwId('E', 'X', 'P', 'T'),
  kPoints = lwId('P', 'N', 'T', 'S'),
  kPolygons = lwId('P', 'O', 'L', 'S'),
  kItems = lwId('I', 'T', 'M', 'S'),
  kCamera = lwId('C', 'A', 'M', 'R'),
  kRange = lwId('R', 'N', 'G', 'E'),
  kRate = lwId('R', 'A', 'T', 'E'),
  kSlide = lwId('S', 'L', 'I', 'D'),
  kDone = lwId('D', 'O', 'N', 'E'),
};

// Each block table ends with a zero id, where block() and the host's readers stop.
const LWBlockIdent kTop[] = {{kProbeBlock, "Probe"}, {0, nullptr}};
const LWBlockIdent kSettings[] = {{kLift, "lift"},     {kCounts, "counts"}, {kLabel, "label"}, {kFollow, "follow"},
                                  {kExpect, "Expect"}, {kDone, "Done"},     {0, nullptr}};
const LWBlockIdent kExpectations[] = {{kPoints, "points"}, {kPolygons, "polygons"}, {kItems, "items"},
                                      {kCamera, "camera"}, {kRange, "range"},       {kRate, "rate"},
                                      {kSlide, "slide"},   {0, nullptr}};

// Searches a table linearly for a token's entry and returns null when the token is absent.
const LWBlockIdent* block(const LWBlockIdent* list, LWID id) {
  for (; list->id; ++list)
    if (list->id == id) return list;
  return nullptr;
}

const LWItemInfo* itemInfo() {
  return hostGlobal ? static_cast<const LWItemInfo*>(hostGlobal(LWITEMINFO_GLOBAL, 0)) : nullptr;
}

// Returns the first object, light or camera whose name matches exactly. It returns null when there
// is no match or no Item Info.
LWItemID itemNamed(const std::string& name) {
  const LWItemInfo* items = itemInfo();
  if (!items) return nullptr;
  for (int type = LWI_OBJECT; type <= LWI_CAMERA; ++type)
    for (LWItemID id = items->first(type, nullptr); id; id = items->next(id))
      if (items->name(id) && name == items->name(id)) return id;
  return nullptr;
}

// Returns empty text for a null id, a nameless item, or missing Item Info.
std::string nameOf(LWItemID id) {
  const LWItemInfo* items = itemInfo();
  const char* name = items && id ? items->name(id) : nullptr;
  return name ? name : "";
}

// Every entry point passes its instance through here. An unknown pointer fails a check and yields
// null, so the caller returns early.
Instance* instanceOf(LWInstance inst) {
  auto* p = static_cast<Instance*>(inst);
  check(live.count(p) == 1, "the host hands back a live instance");
  return live.count(p) ? p : nullptr;
}

// --- life cycle ---

LWInstance create(void* priv, LWItemID item, LWError* error) {
  // recordOf stores hostGlobal as priv, so create compares against the same value.
  check(priv == reinterpret_cast<void*>(hostGlobal), "create gets the priv the activation set");
  // Without an item no instance is made, and the error text is returned through `error` when a
  // slot is given.
  if (!item) {
    if (error) *error = "Probe needs an item";
    return nullptr;
  }
  // Each instance is allocated on the heap and stays tracked in `live` until destroy.
  auto* p = new Instance();
  p->item = item;
  live.insert(p);
  return p;
}

void destroy(LWInstance inst) {
  auto* p = static_cast<Instance*>(inst);
  check(live.erase(p) == 1, "destroy gets a live instance");
  delete p;
}

LWError copy(LWInstance to, LWInstance from) {
  Instance* t = instanceOf(to);
  Instance* f = instanceOf(from);
  if (!t || !f) return "Probe: copy of an unknown instance";
  // The target keeps its own item: every setting and counter comes from the source, and then the
  // item is put back.
  const LWItemID item = t->item;
  *t = *f;
  t->item = item;
  return nullptr;
}

// --- the warp's settings, through the typed calls and blocks ---

template <class T>
T readOne(const LWLoadState* ls, int (*read)(void*, T*, int), const std::string& what) {
  // Reads one value with the matching typed reader. A count other than 1 fails a check, and the
  // zero-initialised value is returned.
  T value{};
  check(read(ls->readData, &value, 1) == 1, "the load state reads " + what);
  return value;
}

std::string readText(const LWLoadState* ls, const std::string& what) {
  // The buffer is zero-filled, so a read that writes nothing yields empty text.
  char text[256] = {};
  const int n = ls->readStr(ls->readData, text, sizeof text);
  check(n >= 0, "the load state reads the text of " + what);
  return text;
}

void loadExpectations(const LWLoadState* ls, Expected& e) {
  // Reads leaves of the Expect block until findBlk returns 0. Each leaf must sit at depth 3
  // (Probe, Expect, leaf), and endBlk closes it.
  while (const LWID id = ls->findBlk(ls->readData, kExpectations)) {
    check(ls->depth(ls->readData) == 3, "a leaf inside Expect is at depth 3");
    switch (id) {
      case kPoints: e.points = readOne(ls, ls->readI4, "points"); break;
      case kPolygons: e.polygons = readOne(ls, ls->readI4, "polygons"); break;
      case kItems: {
        // All four counts are read in one call; the -1 presets remain for any count that is not
        // read.
        long counts[4] = {-1, -1, -1, -1};
        check(ls->readI4(ls->readData, counts, 4) == 4, "the load state reads four counts at once");
        std::copy(counts, counts + 4, e.items);
        break;
      }
      case kCamera: e.camera = readText(ls, "camera"); break;
      case kRange: {
        long range[2] = {0, 0};
        check(ls->readI4(ls->readData, range, 2) == 2, "the load state reads the range");
        e.range[0] = range[0];
        e.range[1] = range[1];
        break;
      }
      case kRate: e.rate = readOne(ls, ls->readFP, "rate"); break;
      // The slide leaf holds the item name and then the rate per frame, read in the same order
      // that save writes them.
      case kSlide:
        e.slider = readText(ls, "slide");
        e.slide = readOne(ls, ls->readFP, "slide");
        break;
    }
    ls->endBlk(ls->readData);
  }
}

// Every reader member is tested before anything is read; a load state lacking one is refused with
// an error.
LWError load(LWInstance inst, const LWLoadState* ls) {
  Instance* p = instanceOf(inst);
  if (!p) return "Probe: load of an unknown instance";
  check(ls && ls->ioMode == LWIO_ASCII, "scenes load in ASCII mode");
  const void* members[] = {reinterpret_cast<const void*>(ls->read),  reinterpret_cast<const void*>(ls->readI1),
                           reinterpret_cast<const void*>(ls->readI2), reinterpret_cast<const void*>(ls->readI4),
                           reinterpret_cast<const void*>(ls->readU1), reinterpret_cast<const void*>(ls->readU2),
                           reinterpret_cast<const void*>(ls->readU4), reinterpret_cast<const void*>(ls->readFP),
                           reinterpret_cast<const void*>(ls->readStr), reinterpret_cast<const void*>(ls->readID),
                           reinterpret_cast<const void*>(ls->findBlk), reinterpret_cast<const void*>(ls->endBlk),
                           reinterpret_cast<const void*>(ls->depth)};
  bool complete = true;
  for (const void* m : members) complete = complete && m != nullptr;
  check(complete, "the load state has every member");
  if (!complete) return "Probe: the load state lacks members";
  // readID returns the outer token. Anything other than the Probe block leaves the defaults in
  // place.
  if (ls->readID(ls->readData, kTop) != kProbeBlock) return nullptr;  // nothing of ours: the defaults stay
  check(ls->depth(ls->readData) == 1, "inside the Probe block the depth is 1");
  // Reads leaves of the Probe block until findBlk returns 0. endBlk closes each one, including
  // Expect after loadExpectations has read its leaves.
  while (const LWID id = ls->findBlk(ls->readData, kSettings)) {
    switch (id) {
      case kLift: p->lift = readOne(ls, ls->readFP, "lift"); break;
      case kCounts:
        // One leaf line, several typed reads sharing it.
        p->i1 = readOne(ls, ls->readI1, "an I1");
        p->i2 = readOne(ls, ls->readI2, "an I2");
        p->i4 = readOne(ls, ls->readI4, "an I4");
        p->u1 = readOne(ls, ls->readU1, "a U1");
        p->u2 = readOne(ls, ls->readU2, "a U2");
        p->u4 = readOne(ls, ls->readU4, "a U4");
        break;
      case kLabel: p->label = readText(ls, "label"); break;
      // The followed item is stored by name and resolved now; an unknown name leaves follow null.
      case kFollow: p->follow = itemNamed(readText(ls, "follow")); break;
      case kExpect: loadExpectations(ls, p->expected); break;
      default: break;
    }
    ls->endBlk(ls->readData);
  }
  // Closes the Probe block itself, which should bring the depth back to 0.
  ls->endBlk(ls->readData);
  check(ls->depth(ls->readData) == 0, "after the Probe block the depth is 0");
  return nullptr;
}

// Opens a block for a token from the given table with 1 as the last argument, while the Probe and
// Expect blocks below are opened with 0.
void beginLeaf(const LWSaveState* ss, const LWBlockIdent* list, LWID id) { ss->beginBlk(ss->writeData, block(list, id), 1); }
void endLeaf(const LWSaveState* ss) { ss->endBlk(ss->writeData); }

LWError save(LWInstance inst, const LWSaveState* ss) {
  Instance* p = instanceOf(inst);
  if (!p) return "Probe: save of an unknown instance";
  check(ss && ss->ioMode == LWIO_ASCII, "scenes save in ASCII mode");
  // Writes the nesting that load reads: the Probe block, its leaves, the Expect block with its
  // leaves, then a Done token.
  ss->beginBlk(ss->writeData, &kTop[0], 0);
  beginLeaf(ss, kSettings, kLift);
  ss->writeFP(ss->writeData, &p->lift, 1);
  endLeaf(ss);
  beginLeaf(ss, kSettings, kCounts);
  ss->writeI1(ss->writeData, &p->i1, 1);
  ss->writeI2(ss->writeData, &p->i2, 1);
  ss->writeI4(ss->writeData, &p->i4, 1);
  ss->writeU1(ss->writeData, &p->u1, 1);
  ss->writeU2(ss->writeData, &p->u2, 1);
  ss->writeU4(ss->writeData, &p->u4, 1);
  endLeaf(ss);
  beginLeaf(ss, kSettings, kLabel);
  ss->writeStr(ss->writeData, p->label.c_str());
  endLeaf(ss);
  // The followed item is written only when one is set, and it is written as the item's name, which
  // load resolves back to an item.
  if (p->follow) {
    beginLeaf(ss, kSettings, kFollow);
    ss->writeStr(ss->writeData, nameOf(p->follow).c_str());
    endLeaf(ss);
  }
  ss->beginBlk(ss->writeData, block(kSettings, kExpect), 0);
  check(ss->depth(ss->writeData) == 2, "the save state counts nested blocks");
  const Expected& e = p->expected;
  // The int fields are widened to long for writeI4. The range fills the last two slots, so one
  // write of two values covers it.
  const long ints[] = {e.points, e.polygons, e.range[0], e.range[1]};
  beginLeaf(ss, kExpectations, kPoints);
  ss->writeI4(ss->writeData, &ints[0], 1);
  endLeaf(ss);
  beginLeaf(ss, kExpectations, kPolygons);
  ss->writeI4(ss->writeData, &ints[1], 1);
  endLeaf(ss);
  const long items[4] = {e.items[0], e.items[1], e.items[2], e.items[3]};
  beginLeaf(ss, kExpectations, kItems);
  ss->writeI4(ss->writeData, items, 4);
  endLeaf(ss);
  beginLeaf(ss, kExpectations, kCamera);
  ss->writeStr(ss->writeData, e.camera.c_str());
  endLeaf(ss);
  beginLeaf(ss, kExpectations, kRange);
  ss->writeI4(ss->writeData, &ints[2], 2);
  endLeaf(ss);
  beginLeaf(ss, kExpectations, kRate);
  ss->writeFP(ss->writeData, &e.rate, 1);
  endLeaf(ss);
  // The slide leaf is written only when a slider is named, so load sees a name followed by a rate.
  if (!e.slider.empty()) {
    beginLeaf(ss, kExpectations, kSlide);
    ss->writeStr(ss->writeData, e.slider.c_str());
    ss->writeFP(ss->writeData, &e.slide, 1);
    endLeaf(ss);
  }
  ss->endBlk(ss->writeData);
  // After the Expect block closes, a Done token goes inside the Probe block before that block
  // closes.
  ss->writeID(ss->writeData, block(kSettings, kDone));
  ss->endBlk(ss->writeData);
  // What the host did, for the one who reads the saved scene: raw lines.
  const auto line = [ss](const std::string& text) { ss->write(ss->writeData, text.c_str(), static_cast<int>(text.size()) + 1); };
  std::string frames = "frames";
  for (int f : p->frames) frames += " " + std::to_string(f);
  line(frames);
  line("options " + std::to_string(p->activations) + " " + std::to_string(p->optionsOpened));
  line("used " + std::to_string(p->useItemsCalls) + " " + std::to_string(p->changeIdCalls));
  line("passes " + std::to_string(p->inits) + " mode " + std::to_string(p->lastMode));
  // These totals cover the whole module, not just this instance.
  line("checks " + std::to_string(passed) + " " + std::to_string(failed.size()));
  for (const std::string& f : failed) line("failed " + f);
  return nullptr;
}

// The result lives in a static string and stays valid only until the next describe call. An empty
// label reads as "probe".
const char* describe(LWInstance inst) {
  Instance* p = instanceOf(inst);
  if (!p) return "";
  static std::string text;
  text = p->label.empty() ? std::string("probe") : p->label;
  return text.c_str();
}

const LWItemID* useItems(LWInstance inst) {
  Instance* p = instanceOf(inst);
  if (!p) return nullptr;
  ++p->useItemsCalls;
  // All instances share one static null-terminated list, overwritten on each call. The result is
  // null when nothing is followed.
  static LWItemID list[2];
  list[0] = p->follow;
  list[1] = nullptr;
  return p->follow ? list : nullptr;
}

void changeID(LWInstance inst, const LWItemID* pairs) {
  Instance* p = instanceOf(inst);
  if (!p || !pairs) return;
  ++p->changeIdCalls;
  // Pairs of old and new ids end at a null old id; only the first matching pair renumbers follow.
  for (; pairs[0]; pairs += 2) {
    if (pairs[0] == p->follow) {
      p->follow = pairs[1];
      break;
    }
  }
}

// The host brackets a pass with init and cleanup; the order against newTime
// and evaluate is its own, but every cleanup follows one init.
LWError init(LWInstance inst, int mode) {
  // passMode must be -1 on entry, so a second init with no cleanup in between fails a check.
  Instance* p = instanceOf(inst);
  if (!p) return "Probe: init of an unknown instance";
  check(mode == LWINIT_PREVIEW || mode == LWINIT_RENDER, "init gets a preview or render mode");
  check(p->passMode == -1, "init comes after the last pass's cleanup");
  p->passMode = mode;
  p->lastMode = mode;
  ++p->inits;
  return nullptr;
}

void cleanup(LWInstance inst) {
  Instance* p = instanceOf(inst);
  if (!p) return;
  // passMode must hold a mode here; resetting it to -1 lets the next init pass its check.
  check(p->passMode != -1, "cleanup follows an init");
  p->passMode = -1;
}

LWError newTime(LWInstance inst, LWFrame frame, LWTime time) {
  Instance* p = instanceOf(inst);
  if (!p) return "Probe: newTime of an unknown instance";
  // Every frame is recorded for every server, but only the warp inspects the scene.
  p->frames.push_back(frame);
  if (p->server == kWarp) checkScene(*p, frame, time);
  return nullptr;
}

// --- evaluation ---

void lift(LWInstance inst, LWDisplacementAccess* access) {
  // Counts the call and raises the point's source y by the instance's lift.
  auto* p = static_cast<Instance*>(inst);
  ++p->evaluations;
  access->source[1] += p->lift;
}

unsigned int warpFlags(LWInstance) { return 0; }  // object coordinates, after bones

// The LWVIEW_ code a viewport type shows.
int codeOf(int viewportType) {
  // Opposite views share the code of their plane; unknown viewport types give -1.
  switch (viewportType) {
    case LVVIEWT_TOP: case LVVIEWT_BOTTOM: return LWVIEW_XZ;
    case LVVIEWT_BACK: case LVVIEWT_FRONT: return LWVIEW_XY;
    case LVVIEWT_RIGHT: case LVVIEWT_LEFT: return LWVIEW_ZY;
    case LVVIEWT_PERSPECTIVE: return LWVIEW_PERSP;
    case LVVIEWT_LIGHT: return LWVIEW_LIGHT;
    case LVVIEWT_CAMERA: return LWVIEW_CAMERA;
    default: return -1;
  }
}

void draw(LWInstance inst, const LWCustomObjAccess* access) {
  Instance* p = instanceOf(inst);
  if (!p) return;
  ++p->evaluations;
  // Flags without LWCOF_VIEWPORT_INDEX: the view is an LWVIEW_ code, never the schematic.
  check(access->view >= LWVIEW_ZY && access->view <= LWVIEW_CAMERA, "the marker gets a view code");
  const auto* viewports = hostGlobal ? static_cast<const LWViewportInfo*>(hostGlobal(LWVIEWPORTINFO_GLOBAL, 0)) : nullptr;
  // The view code can be matched to a viewport only when exactly one viewport exists.
  if (viewports && viewports->numViewports == 1)
    check(access->view == codeOf(viewports->type(0)), "the view code is the one viewport's");
  const void* members[] = {reinterpret_cast<const void*>(access->setColor), reinterpret_cast<const void*>(access->setPattern),
                           reinterpret_cast<const void*>(access->setTexture), reinterpret_cast<const void*>(access->setUVs),
                           reinterpret_cast<const void*>(access->point), reinterpret_cast<const void*>(access->line),
                           reinterpret_cast<const void*>(access->triangle), reinterpret_cast<const void*>(access->quad),
                           reinterpret_cast<const void*>(access->circle), reinterpret_cast<const void*>(access->text)};
  bool complete = true;
  for (const void* m : members) complete = complete && m != nullptr;
  check(complete, "the drawing record has every function");
  // Drawing stops if any function is missing, so no drawing call goes through a null member.
  if (!complete) return;
  float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
  access->setColor(access->dispData, colour);
  access->setPattern(access->dispData, LWLPAT_DOT);
  // Draws a cross from -0.5 to 0.5 along x and along y, plus a point, a circle of radius 0.25 and
  // a label, all at the centre.
  double a[3] = {-0.5, 0, 0}, b[3] = {0.5, 0, 0}, c[3] = {0, -0.5, 0}, d[3] = {0, 0.5, 0};
  access->line(access->dispData, a, b, LWCSYS_OBJECT);
  access->line(access->dispData, c, d, LWCSYS_OBJECT);
  double centre[3] = {0, 0, 0};
  access->point(access->dispData, centre, LWCSYS_OBJECT);
  access->circle(access->dispData, centre, 0.25, LWCSYS_OBJECT);
  access->text(access->dispData, centre, "probe", LWJUST_CENTER, LWCSYS_OBJECT);
}

void drawNothing(LWInstance, const LWCustomObjAccess*) {}

unsigned int markerFlags(LWInstance) { return LWCOF_NO_DEPTH_BUFFER; }

// --- activation ---

LWInstanceFuncs* recordOf(void* local, bool withState) {
  auto* handler = static_cast<LWCustomObjHandler*>(local);  // the displacement record begins alike
  // priv is set to the current hostGlobal, so setGlobal must come before this. When withState is
  // false, load and save stay null. Callers replace create afterwards.
  LWInstanceFuncs* inst = handler->inst;
  inst->priv = reinterpret_cast<void*>(hostGlobal);
  inst->create = create;
  inst->destroy = destroy;
  inst->copy = copy;
  inst->load = withState ? load : nullptr;
  inst->save = withState ? save : nullptr;
  inst->descln = describe;
  return inst;
}

// The item and render records are filled only when the host supplied them.
void fillItemAndRender(void* local) {
  auto* handler = static_cast<LWCustomObjHandler*>(local);
  if (handler->item) {
    handler->item->useItems = useItems;
    handler->item->changeID = changeID;
  }
  if (handler->rend) {
    handler->rend->init = init;
    handler->rend->cleanup = cleanup;
    handler->rend->newTime = newTime;
  }
}

// Instances learn their server from the create that follows: the host
// creates through the record of the server it applies.
template <const char* const* Server>
LWInstance createFor(void* priv, LWItemID item, LWError* error) {
  // Each activation installs the instantiation for its own server name, so an instance learns its
  // server from the record that created it.
  auto* p = static_cast<Instance*>(create(priv, item, error));
  if (p) p->server = *Server;
  return p;
}

// Named pointer constants with linkage, so their addresses can serve as template arguments to
// createFor.
const char* const warpName = kWarp;
const char* const markerName = kMarker;
const char* const plainName = kPlain;

// Refuses any other handler version and a null record. The global is kept before recordOf runs,
// because recordOf copies it into priv.
int activateWarp(int version, GlobalFunc global, void* local, void*) {
  if (version != LWHANDLER_VERSION) return AFUNC_BADVERSION;
  if (!local) return AFUNC_BADLOCAL;
  setGlobal(global);
  recordOf(local, true)->create = createFor<&warpName>;
  fillItemAndRender(local);
  auto* handler = static_cast<LWDisplacementHandler*>(local);
  handler->evaluate = lift;
  handler->flags = warpFlags;
  return AFUNC_OK;
}

int activateMarker(int version, GlobalFunc global, void* local, void*) {
  if (version != LWHANDLER_VERSION) return AFUNC_BADVERSION;
  if (!local) return AFUNC_BADLOCAL;
  setGlobal(global);
  recordOf(local, true)->create = createFor<&markerName>;
  fillItemAndRender(local);
  auto* handler = static_cast<LWCustomObjHandler*>(local);
  handler->evaluate = draw;
  handler->flags = markerFlags;
  return AFUNC_OK;
}

// A handler with nothing to store and nothing to hear: null load, save,
// item and render entries are its right.
int activatePlain(int version, GlobalFunc global, void* local, void*) {
  if (version != LWHANDLER_VERSION) return AFUNC_BADVERSION;
  if (!local) return AFUNC_BADLOCAL;
  setGlobal(global);
  recordOf(local, false)->create = createFor<&plainName>;
  auto* handler = static_cast<LWCustomObjHandler*>(local);
  handler->evaluate = drawNothing;
  // flags stays null, just like load, save and the item and render entries.
  handler->flags = nullptr;
  return AFUNC_OK;
}

// Counts how many times the options are opened for the instance.
LWError options(LWInstance inst) {
  Instance* p = instanceOf(inst);
  if (!p) return "Probe: options of an unknown instance";
  ++p->optionsOpened;
  return nullptr;
}

// The interface record comes with `inst` set to the instance whose options
// open; the server writes through it, as plug-ins do.
int activateInterface(int version, GlobalFunc, void* local, void*) {
  // Ignores the global. The record must name a live instance, whose activation count rises. Only
  // options is given; panel and command are null.
  if (version != LWINTERFACE_VERSION) return AFUNC_BADVERSION;
  auto* record = static_cast<LWInterface*>(local);
  if (!record) return AFUNC_BADLOCAL;
  check(record->inst != nullptr, "the interface is activated for an instance");
  if (!record->inst) return AFUNC_BADLOCAL;
  Instance* p = instanceOf(record->inst);
  if (!p) return AFUNC_BADLOCAL;
  ++p->activations;
  record->panel = nullptr;
  record->options = options;
  record->command = nullptr;
  return AFUNC_OK;
}

int activateMaster(int, GlobalFunc, void*, void*) {
  // Any activation of the master server counts as a failure, although the activation still reports
  // success.
  check(false, "the host drives no master handlers, yet activated one");
  return AFUNC_OK;
}

int activateNeedsFog(int version, GlobalFunc global, void*, void*) {
  if (version != LWHANDLER_VERSION) return AFUNC_BADVERSION;
  // Succeeds only when the host answers the fog global.
  return global && global(kFogGlobal, 0) ? AFUNC_OK : AFUNC_BADGLOBAL;
}

// One English user name, followed by the null entry that ends the list.
const ServerTagInfo kTags[] = {{"Probe", SRVTAG_USERNAME | LANGID_USENGLISH}, {nullptr, 0}};

// Both interface entries share activateInterface. The table ends with an all-null record.
const ServerRecord kServers[] = {
    {LWDISPLACEMENT_HCLASS, kWarp, activateWarp, kTags},
    {LWDISPLACEMENT_ICLASS, kWarp, activateInterface, kTags},
    {LWCUSTOMOBJ_HCLASS, kMarker, activateMarker, kTags},
    {LWCUSTOMOBJ_ICLASS, kMarker, activateInterface, kTags},
    {LWCUSTOMOBJ_HCLASS, kPlain, activatePlain, nullptr},
    {"MasterHandler", kMaster, activateMaster, nullptr},
    {LWDISPLACEMENT_HCLASS, kNeedsFog, activateNeedsFog, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// startup returns the address of the live set; the host hands that value to shutdown, which does
// nothing with it.
void* startup() { return &live; }
void shutdown(void*) {}

}  // namespace

// A pass only raises the count. A new failure text is kept and shown through the host's error
// message; a repeated text returns before either step.
void check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
    return;
  }
  if (std::find(failed.begin(), failed.end(), what) != failed.end()) return;
  failed.push_back(what);
  // Shown once, as a plug-in reports a fault to the user.
  const auto* messages = hostGlobal ? static_cast<const LWMessageFuncs*>(hostGlobal(LWMESSAGEFUNCS_GLOBAL, 0)) : nullptr;
  if (messages && messages->error) messages->error("Probe: check failed", what.c_str());
}

int passedChecks() { return passed; }
const std::vector<std::string>& failures() { return failed; }
GlobalFunc global() { return hostGlobal; }
void setGlobal(GlobalFunc g) { hostGlobal = g; }

}  // namespace probe

#if defined(_WIN32)
// Marks the descriptor as exported from the shared module on each platform.
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif

// The machine code a module of this platform carries (the Linux headers' value
// elsewhere), which need not be the host's own.
#if defined(_WIN32)
#define PROBE_MACHINE 0x300u
#else
#define PROBE_MACHINE 0x200u
#endif

extern "C" {
// The module descriptor, exported with C linkage so its symbol name is unmangled. It carries
// startup, shutdown and the server table.
PROBE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, PROBE_MACHINE, probe::startup, probe::shutdown, probe::kServers,
};
}
