#pragma once
// Base of both handler instances. The host's plain entry points call the
// virtual operations below (declared in the host's slot order); every one has
// a default, so a server replaces only what it needs.

#include <type_traits>

#include "host/draw_context.h"
#include "host/item_id_buffer.h"
#include "host/liveness.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_instance_update.h"
#include "lwsdk/lw_io.h"
#include "lwsdk/lw_types.h"
#include "host/server_kind.h"

template <class Server>
class InstanceBase {
 public:
  using Access = typename Server::Access;
  static constexpr std::size_t kDescriptionSize = 256;

  InstanceBase(GlobalFunc global, LWItemID item);
  InstanceBase(const InstanceBase&) = delete;
  InstanceBase& operator=(const InstanceBase&) = delete;

  // Slot 0: releases the item list.
  virtual ~InstanceBase();
  // Slots 1, 2: the default settings block ("itemID" and the panel state).
  virtual LWError load(const LWLoadState* state);
  virtual LWError save(const LWSaveState* state);
  // Slot 3: not called by the host or the module; returns 0.
  virtual int reserved3(int value);
  // Slot 4: the description text.
  virtual const char* descln();
  // Slot 5: the zero-terminated items the instance depends on; null for none.
  virtual const LWItemID* useItems();
  // Slot 6: (old, new) pairs ended by a zero old identifier; the first pair
  // naming the item renumbers it and sends an update notice.
  virtual void changeID(const LWItemID* pairs);
  // Slots 7, 8: a pass begins and ends; init with LWINIT_RENDER starts a
  // render, during which no host command may be sent and no panel drawn.
  virtual LWError init(int mode);
  virtual void cleanup();
  // Slot 9: stores frame and time, then calls timeChanged (not while rendering).
  virtual LWError newTime(LWFrame frame, LWTime time);
  // Slot 10: asks the host to evaluate this instance again.
  virtual void notifyUpdate();
  // Slot 11: reopens the panel saved open at (x, y); nothing by default.
  virtual void openPanel(int x, int y);
  // Slot 12: the interface's options entry; nothing by default.
  virtual void options();
  // Slot 13: true with the panel's position when it is open; x and y stay as
  // they are otherwise.
  virtual bool panelState(int& x, int& y);
  // Slot 14: called by the default newTime after the time is stored.
  virtual void timeChanged(LWFrame frame, LWTime time);
  // Slot 15: an empty declarative panel bound to this instance; not called
  // by the host or the module.
  virtual void* createXPanel(GlobalFunc global, void* first, void* second);
  // Slots 16, 17: not called by the host or the module; return 0 and 1.
  virtual int reserved16(int value);
  virtual int reserved17(int first, int second);
  // Slot 18: custom object: keeps the access record for drawing; displacement: nothing.
  virtual void evaluate(Access* access);
  // Slot 19: the flags value.
  virtual unsigned int flags();

  // Not virtual: nothing is copied between instances.
  LWError copy(const InstanceBase& from);

  GlobalFunc globalFunction() const { return global_; }
  LWItemID item() const { return item_; }
  LWFrame frame() const { return frame_; }
  LWTime time() const { return time_; }
  const char* description() const { return description_; }
  // Expires when the instance is destroyed: what a handler holds across a
  // modal run, during which the host may destroy it.
  const Liveness& liveness() const { return liveness_; }
  // Between init with LWINIT_RENDER and cleanup.
  bool rendering() const { return rendering_; }

 protected:
  using DrawContextType = std::conditional_t<Server::hasDrawContext, DrawContext, NoDrawContext>;

  // Fills description_ (cut before a double-byte character that would not fit).
  void setDescription(const char* text);

  GlobalFunc global_;
  LWInstUpdate* update_;
  ItemIdBuffer itemList_;
  [[no_unique_address]] DrawContextType drawContext_;
  LWItemID item_;
  char description_[kDescriptionSize];
  LWFrame frame_;
  LWTime time_;
  unsigned int flagsValue_;
  bool rendering_ = false;
  Liveness liveness_;
};

using CustomObjectBase = InstanceBase<CustomObjectServer>;
using DisplacementBase = InstanceBase<DisplacementServer>;

extern template class InstanceBase<CustomObjectServer>;
extern template class InstanceBase<DisplacementServer>;
