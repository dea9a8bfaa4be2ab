#include "curveobject/curve_object.h"

#include <algorithm>

#include "curveobject/anchor_list_cursor.h"

#include "curveobject/curve_panel.h"
#include "curveobject/link_observer.h"
#include "geometry/anchor_read.h"
#include "geometry/arc_length.h"
#include "host/host_generation.h"
#include "host/instance_directory.h"
#include "host/server_info.h"
#include "settings/safe_text.h"

namespace {

// Channel types of the two animatable parameters: a distance and a plain number.
constexpr int kPositionTypeCode = 0x30;
constexpr int kSizeTypeCode = 0x10;
constexpr int kNoTexture = -1;
constexpr const char* kChannelSubGroup = "Flexmorph";

// The flags value of the spline object.
constexpr unsigned int kSplineObjectFlags = 6;

}  // namespace

CurveObject::CurveObject(GlobalFunc global, LWItemID item)
    : CustomObjectBase(global, item),
      services_(global),
      fixLengthPos_(global),
      fixLengthSize_(global) {
  LWChanGroupID group = nullptr;
  if (services_.itemInfo != nullptr && services_.itemInfo->chanGroup != nullptr && item != nullptr) {
    group = services_.itemInfo->chanGroup(item);
  }
  fixLengthPos_.create(kPositionTypeCode, group, "Position", kChannelSubGroup, kNoTexture, nullptr, nullptr,
                       nullptr, nullptr);
  // One "Flexmorph" group holds both channels: "Position" makes it (and
  // destroys it, after "Size" is gone), "Size" goes into it.
  const LWChanGroupID shared = fixLengthPos_.subGroup();
  fixLengthSize_.create(kSizeTypeCode, shared != nullptr ? shared : group, "Size",
                        shared != nullptr ? nullptr : kChannelSubGroup, kNoTexture, nullptr, nullptr, nullptr, nullptr);
  fixLengthSize_.setValue(1.0);
  // Published last, so a deformer never finds a half-built object. Item 0 is
  // the identifier of a detached link: nothing may be found under it.
  if (item != nullptr) {
    InstanceDirectory::publish(global_, this, item);
  }
}

CurveObject::~CurveObject() {
  services_ = HostServices{};
  panel_.reset();
  InstanceDirectory::clearIfHolds(global_, this, item_);
  // No link may keep a pointer to this object: the recorded one and every registered one let go.
  std::vector<LinkObserver*> links = std::move(linkReferences_);
  linkReferences_.clear();
  if (link_ != nullptr && std::find(links.begin(), links.end(), link_) == links.end()) {
    links.push_back(link_);
  }
  link_ = nullptr;
  for (LinkObserver* link : links) {
    link->detach();
  }
  fixLengthSize_.destroy();
  fixLengthPos_.destroy();
  clearAnchorList(rest_);
  clearAnchorList(current_);
  resetAnchorListCursor();
}

const char* CurveObject::descln() {
  setDescription(kSplineObjectInfo.userName);
  return description();
}

const LWItemID* CurveObject::useItems() {
  // Item-0 anchors are left out: a zero would end the host's list early.
  std::vector<LWItemID> items;
  items.reserve(static_cast<std::size_t>(current_.count));
  for (const Anchor* a = current_.head; a != nullptr; a = a->next) {
    if (a->item != nullptr) {
      items.push_back(a->item);
    }
  }
  itemList_.fill(items.data(), static_cast<int>(items.size()));
  return itemList_.list();
}

// Both bits came with 7.5; a 7.0 host is asked for neither.
unsigned int CurveObject::flags() { return hostGeneration() >= LWGEN_7_5 ? kSplineObjectFlags : 0u; }

void CurveObject::openPanel(int x, int y) {
  if (panel_ != nullptr) {
    panel_->openAt(x, y);
  }
}

void CurveObject::options() {
  if (panel_ != nullptr) {
    panel_->open();
  }
}

bool CurveObject::panelState(int& x, int& y) { return panel_ != nullptr && panel_->openState(x, y); }

void CurveObject::timeChanged(LWFrame frame, LWTime time) {
  if (panel_ != nullptr) {
    panel_->timeChanged(frame, time);
  }
}

void CurveObject::attachPanel(std::unique_ptr<CurvePanel> panel) { panel_ = std::move(panel); }

void CurveObject::setActive(int flag) {
  active_ = flag;
  if (panel_ != nullptr) {
    panel_->activeChanged(flag);
  }
}

void CurveObject::setWeightMapName(const char* name) {
  vmapName_ = textOrEmpty(name);
  cutCp932(vmapName_, kVmapNameSize - 1);
}

void CurveObject::setLink(LinkObserver* link) {
  link_ = link;
  if (panel_ != nullptr) {
    panel_->linkChanged(link != nullptr);
  }
}

void CurveObject::addLinkReference(LinkObserver* link) {
  if (link != nullptr && std::find(linkReferences_.begin(), linkReferences_.end(), link) == linkReferences_.end()) {
    linkReferences_.push_back(link);
  }
}

void CurveObject::removeLinkReference(LinkObserver* link) {
  linkReferences_.erase(std::remove(linkReferences_.begin(), linkReferences_.end(), link), linkReferences_.end());
}

void CurveObject::setRestPosition(LWTime time) {
  copyAnchorList(rest_, current_);
  refreshChain(rest_, time, services_.itemInfo);
  buildChainLengths(rest_, transformQuality_);
  // Bindings made against the old rest chain are wrong for every link that
  // follows this object, not only the one it records.
  if (link_ != nullptr) {
    link_->dropBindings();
  }
  for (LinkObserver* other : linkReferences_) {
    if (other != link_) {
      other->dropBindings();
    }
  }
}

int CurveObject::appendAnchor(LWItemID anchorItem) {
  Anchor& anchor = ::appendAnchor(current_);
  anchor.item = anchorItem;
  return current_.count - 1;
}
