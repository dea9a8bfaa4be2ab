#pragma once
// What the checks share: the module's names, a simulated host with the module
// loaded, and the host-side view of an instance (its used items, its saved text).

#include <string>
#include <vector>

#include "validator/check.h"
#include "lwsdk/lw_types.h"
#include "simhost/host.h"
#include "simhost/panel_input.h"

namespace flexhost::validate {

inline constexpr const char* kSplineServer = "Tavik_Bendrail";
inline constexpr const char* kDeformerServer = "Tavik_Flexwarp";
inline constexpr const char* kSplineClass = "CustomObjHandler";
inline constexpr const char* kDeformerClass = "DisplacementHandler";

// One handler server of the module.
struct ServerName {
  const char* className;
  const char* name;
};
inline constexpr ServerName kHandlers[] = {{kSplineClass, kSplineServer}, {kDeformerClass, kDeformerServer}};

// Loads the module into the host; records a failure and returns false when it cannot.
bool loadInto(simhost::Host& host, CheckContext& context);

// The zero-terminated list an instance returns from useItems (empty for null).
std::vector<LWItemID> usedItems(simhost::Host& host, LWInstance instance);

// Saves an instance and records a failure for every fault the host saw
// (length not counting the terminator, no "End All" at the end, lines over 255 bytes).
std::vector<std::string> saveChecked(simhost::Host& host, LWInstance instance, CheckContext& context,
                                     const std::string& label);

// Module faults the host logged since the given count; each becomes a failure.
void expectNoModuleFaults(simhost::Host& host, std::size_t logFrom, CheckContext& context, const std::string& label);

// Where two saved texts first differ, for a failure message.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Text shown in a failure message: printable ASCII kept, other bytes as \xNN, cut to 80 bytes.
std::string printable(const std::string& text);

// A caption on the panel in front, where a click finds it: the first (or last) place it is drawn.
simhost::PanelInput::Locator caption(const std::string& text, bool last = false);

// The item's identifier in hexadecimal, as host commands take it.
std::string hexId(LWItemID item);

}  // namespace flexhost::validate
