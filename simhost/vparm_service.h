#pragma once
// "LWVParmFuncs 2": animatable parameters of one or three components, each
// component either a plain value or an envelope of "Animation Envelopes".

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lwsdk/lw_vparm.h"

namespace simhost {

struct Envelope;

struct VParm {
  int type = 0;
  int textureType = -1;
  std::array<double, 3> value{0, 0, 0};
  int state = 0;
  std::array<Envelope*, 3> envelopes{nullptr, nullptr, nullptr};
  bool named = false;  // set up with a channel name: may carry envelopes
  std::string channelName;
  LWChanGroupID group = nullptr;
  LWVParmEventFunc event = nullptr;
  void* eventData = nullptr;
  std::string pluginName;

  int components() const { return (type & LWVPF_VECTOR) ? 3 : 1; }
};

class VParmService {
 public:
  VParmService();
  const LWVParmFuncs* record() const { return &record_; }

  VParm* create(int type, int textureType);
  void destroy(VParm* p);
  VParm* parm(LWVParmID id);  // null (and a logged fault) for an unknown handle
  void setState(VParm& p, int state);
  std::array<double, 3> valueAt(const VParm& p, double time) const;
  // Saved form: "VParm <state> <v0> <v1> <v2>", then each envelope's lines.
  std::vector<std::string> saveLines(const VParm& p) const;
  bool load(VParm& p, const LWLoadState* ls);
  std::vector<VParm*> all() const;
  // The parameter whose envelopes the host's envelope editor shows: the last
  // one the module opened the editor for (null when none, or destroyed since).
  VParm* editorParameter() const { return editorParameter_; }
  void openEditor(VParm& p) { editorParameter_ = &p; }
  // Sends an event to the parameter's callback, if it has one.
  void fire(VParm& p, int event, void* value);

 private:
  void dropEnvelopes(VParm& p);
  LWVParmFuncs record_{};
  std::map<const void*, std::unique_ptr<VParm>> parms_;
  std::vector<VParm*> order_;  // creation order, for stable listings
  VParm* editorParameter_ = nullptr;
};

}  // namespace simhost
