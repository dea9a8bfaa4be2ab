/*
 * Parses one command text into a name and whitespace-separated arguments, then dispatches on the
 * name to a handler. Each handler checks every argument and the selection before it touches the
 * scene. It returns 1 when it acted, or 0 after logging a "rejected" entry that gives the reason.
 * CommandService::evaluate is the entry point handed to plug-ins and goes through the current
 * host's runCommand; executeCommand builds a fresh Command for each text. Item identifiers are
 * hexadecimal, and reals are read with readPlainNumber, so a point is the decimal mark whatever
 * the process locale.
 */
#include "simhost/command_service.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "simhost/host.h"
#include "simhost/plain_number.h"

namespace simhost {

namespace {

std::vector<std::string> split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// At most eight hex digits, so the value always fits 32 bits: "1A" gives 0x1A. A sign or a "0x"
// prefix fails the digit check.
bool parseId(const std::string& s, LWItemID& out) {
  if (s.empty() || s.size() > 8 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  out = itemIdFromValue(static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 16)));
  return true;
}

// The host reads its commands' numbers with a point in every locale.
bool parseDouble(const std::string& s, double& out) {
  const char* end = nullptr;
  out = readPlainNumber(s.c_str(), &end);
  // Rejects empty text, trailing characters and non-finite results.
  return !s.empty() && end != s.c_str() && *end == '\0' && std::isfinite(out);
}

bool parseInt(const std::string& s, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  // errno is cleared first, so ERANGE can only come from this call. The range check keeps the
  // value within int, so the later casts in itemColor and goToFrame are exact.
  return !s.empty() && *end == '\0' && errno == 0 && out >= -2147483647L - 1 && out <= 2147483647L;
}

// One command run: parse, check, then act; `fail` records why nothing happened.
class Command {
 public:
  Command(Host& host, const std::string& text) : host_(host), text_(text) {}

  int run() {
    // The name ends at the first space or tab. AddNull gets the raw remainder, so spaces inside a
    // name survive; split collapses any further whitespace for the other commands.
    const auto space = text_.find_first_of(" \t");
    const std::string name = text_.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : text_.substr(space + 1);
    args_ = split(rest);
    if (name == "AddNull") return addNull(rest);
    if (name == "SelectItem") return select(false);
    if (name == "AddToSelection") return select(true);
    if (name == "ParentItem") return parent();
    if (name == "Position") return vector(CH_X, 1.0);
    // The host takes degrees: 90 becomes pi/2, about 1.5708 radians.
    if (name == "Rotation") return vector(CH_H, std::numbers::pi / 180.0);
    if (name == "Scale") return vector(CH_SX, 1.0);
    if (name == "CreateKey") return createKey();
    if (name == "ItemColor") return itemColor();
    if (name == "ClearSelected") return clearSelected();
    if (name == "ApplyServer") return applyServer();
    if (name == "Clone") return clone();
    if (name == "GoToFrame") return goToFrame();
    return fail("unknown command");
  }

 private:
  int fail(const std::string& why) {
    host_.log("rejected", text_ + ": " + why);
    return 0;
  }
  bool arity(std::size_t n) const { return args_.size() == n; }
  std::vector<Item*>& selection() { return host_.selectedItems(); }

  int addNull(const std::string& rest) {
    std::string name = rest;
    name.erase(0, name.find_first_not_of(" \t"));
    // All-blank text is cleared by the first erase; find_last_not_of then returns npos, and npos +
    // 1 wraps to 0, so the second erase is harmless.
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name.empty()) name = "Null";
    const LWItemID id = host_.addItem(LWI_OBJECT, name);
    host_.select({id});
    return 1;
  }

  int select(bool add) {
    LWItemID id{};
    if (!arity(1) || !parseId(args_[0], id)) return fail("expects one item identifier in hexadecimal");
    Item* item = host_.item(id);
    if (!item) return fail("no item " + args_[0]);
    auto& sel = selection();
    if (!add) sel.clear();
    // Adding an item that is already selected leaves the selection unchanged.
    if (std::find(sel.begin(), sel.end(), item) == sel.end()) sel.push_back(item);
    return 1;
  }

  int parent() {
    LWItemID id{};
    if (!arity(1) || !parseId(args_[0], id)) return fail("expects one item identifier in hexadecimal");
    // Identifier 0 means no parent, so the selection is unparented.
    Item* parent = itemIdValue(id) == 0 ? nullptr : host_.item(id);
    if (itemIdValue(id) != 0 && !parent) return fail("no item " + args_[0]);
    if (selection().empty()) return fail("nothing selected");
    // Walks up from the new parent through its ancestors before anything changes. Example: A is
    // B's parent and A is selected; parenting to B walks B, then A, hits A, and rejects.
    for (Item* child : selection())
      for (Item* p = parent; p; p = p->parent)
        if (p == child) return fail("an item cannot be parented to itself or its descendant");
    for (Item* child : selection()) {
      host_.scene().setParent(*child, parent);
      host_.noteItemEdited(*child);
    }
    return 1;
  }

  int vector(int firstChannel, double factor) {
    double v[3];
    if (!arity(3) || !parseDouble(args_[0], v[0]) || !parseDouble(args_[1], v[1]) || !parseDouble(args_[2], v[2]))
      return fail("expects three numbers");
    if (selection().empty()) return fail("nothing selected");
    for (Item* item : selection()) {
      // Writes three consecutive channels starting at firstChannel, each value scaled by factor.
      for (int i = 0; i < 3; ++i) item->channels[static_cast<std::size_t>(firstChannel + i)].edit(v[i] * factor);
      host_.noteItemEdited(*item);
    }
    return 1;
  }

  int createKey() {
    double t = 0;
    if (!arity(1) || !parseDouble(args_[0], t)) return fail("expects a time in seconds");
    if (selection().empty()) return fail("nothing selected");
    const Scene& scene = host_.scene();
    for (Item* item : selection()) {
      // The item's current values, pending edits included, become the key.
      double values[CH_COUNT];
      // Every channel is read before any key is set, so each key holds the value as it stood
      // before this command.
      for (int c = 0; c < CH_COUNT; ++c) values[c] = scene.channel(*item, c, scene.time());
      for (int c = 0; c < CH_COUNT; ++c) {
        Channel& ch = item->channels[static_cast<std::size_t>(c)];
        ch.setKey(t, values[c]);
        // A key at the current time now carries the edited value, so the pending edit is dropped.
        // At other times the edit stays pending.
        if (t == scene.time()) ch.dropPending();
      }
      host_.noteItemEdited(*item);
    }
    return 1;
  }

  int itemColor() {
    long c = 0;
    if (!arity(1) || !parseInt(args_[0], c) || c < 0) return fail("expects a colour index");
    if (selection().empty()) return fail("nothing selected");
    for (Item* item : selection()) {
      item->color = static_cast<int>(c);
      host_.noteItemEdited(*item);
    }
    return 1;
  }

  int clearSelected() {
    if (!args_.empty()) return fail("takes no arguments");
    if (selection().empty()) return fail("nothing selected");
    // Passes a copy rather than the host's own selection vector.
    host_.deleteItems(std::vector<Item*>(selection()));
    return 1;
  }

  int applyServer() {
    if (!arity(2)) return fail("expects a class name and a server name");
    if (selection().empty()) return fail("nothing selected");
    // An unknown server rejects the whole command before any item is tried.
    if (!host_.module() || !host_.module()->find(args_[0], args_[1])) return fail("no server " + args_[1] + " of class " + args_[0]);
    int applied = 0;
    // Iterates over a copy, so the loop is unaffected if applying changes the host's selection.
    for (Item* item : std::vector<Item*>(selection())) {
      std::string refusal;
      if (host_.applyServer(host_.id(*item), args_[0], args_[1], &refusal))
        ++applied;
      else
        host_.log("rejected", text_ + ": " + item->name + ": " + refusal);
    }
    // Succeeds when at least one item accepted the server; each refusal is logged on its own.
    return applied > 0 ? 1 : 0;
  }

  int clone() {
    long n = 0;
    if (!arity(1) || !parseInt(args_[0], n) || n < 1) return fail("expects a count of at least 1");
    if (selection().size() != 1) return fail("select exactly one item to clone");
    Item* source = selection().front();
    Item* last = nullptr;
    // n is at least 1, so last is assigned before it is selected.
    for (long i = 0; i < n; ++i) last = host_.cloneItem(*source);
    host_.select({host_.id(*last)});
    return 1;
  }

  int goToFrame() {
    long f = 0;
    if (!arity(1) || !parseInt(args_[0], f)) return fail("expects a frame number");
    // Frame to seconds: frame 48 at 24 frames per second gives 2.0. Negative frames pass.
    host_.scene().setTime(static_cast<double>(f) / host_.framesPerSecond());
    host_.requestFramePass();
    return 1;
  }

  Host& host_;
  std::string text_;
  std::vector<std::string> args_;
};

}  // namespace

int CommandService::evaluate(const char* text) {
  Host* h = Host::current();
  // With no current host or a null text the command is not run and 0 is returned.
  return h && text ? h->runCommand(text) : 0;
}

int executeCommand(Host& host, const char* text) { return Command(host, text).run(); }

}  // namespace simhost
