/*
 * Fills the HostServices table by asking for each global through lookUpGlobal, so each service
 * comes by the newest name the host answers. The other methods read what fill stored and return
 * null, or do nothing, when a record is missing. The item helpers walk and name items through the
 * item info record, and deleteItem goes through the bound command sender.
 */
#include "host/host_services.h"

#include <cstring>

#include "host/host_globals.h"

namespace {

// Names of the services the module keeps but has no declarations for.
constexpr const char* kSceneObjectsGlobal = "Scene Objects 4";
// These names also pass through lookUpGlobal, which tries newer names when its table knows the
// name and asks it unchanged otherwise.
constexpr const char* kSurfaceFunctionsGlobal = "Surface Functions 2";
constexpr const char* kBoneInfoGlobal = "LW Bone Info 3";
constexpr const char* kLightInfoGlobal = "LW Light Info 3";
constexpr const char* kCameraInfoGlobal = "LW Camera Info 2";
constexpr const char* kImageListGlobal = "LW Image List 3";
constexpr const char* kImageUtilityGlobal = "Image Utility";
constexpr const char* kDirectoryInfoGlobal = "Directory Info";
constexpr const char* kChannelInfoGlobal = "Channel Info 2";
constexpr const char* kTextureFunctionsGlobal = "Texture Functions 3";
constexpr const char* kTextureEditorGlobal = "Texture Editor 2";
constexpr const char* kFileIOGlobal = "File IO";
constexpr const char* kFileRequestGlobal = "File Request";
constexpr const char* kFileRequest2Global = "File Request 2";
constexpr const char* kPanelServicesGlobal = "LWPanelServices";
constexpr const char* kRasterServicesGlobal = "RasterServices";
constexpr const char* kBackdropInfoGlobal = "LW Backdrop Info 2";

template <typename Record>
const Record* lookUp(GlobalFunc global, const char* name) {
  return static_cast<const Record*>(lookUpGlobal(global, name));
}

}  // namespace

void HostServices::fill(GlobalFunc global) {
  *this = HostServices{};
  globalFunction = global;
  if (global == nullptr) {
    return;
  }
  // The host's lookup order; the command sender comes last.
  sceneInfo = lookUp<LWSceneInfo>(global, LWSCENEINFO_GLOBAL);
  interfaceInfo = lookUp<LWInterfaceInfo>(global, LWINTERFACEINFO_GLOBAL);
  sceneObjects = lookUp<void>(global, kSceneObjectsGlobal);
  objectInfo = lookUp<LWObjectInfo>(global, LWOBJECTINFO_GLOBAL);
  itemInfo = lookUp<LWItemInfo>(global, LWITEMINFO_GLOBAL);
  surfaceFunctions = lookUp<void>(global, kSurfaceFunctionsGlobal);
  boneInfo = lookUp<void>(global, kBoneInfoGlobal);
  lightInfo = lookUp<void>(global, kLightInfoGlobal);
  cameraInfo = lookUp<void>(global, kCameraInfoGlobal);
  imageList = lookUp<void>(global, kImageListGlobal);
  imageUtility = lookUp<void>(global, kImageUtilityGlobal);
  directoryInfo = lookUp<void>(global, kDirectoryInfoGlobal);
  messages = lookUp<LWMessageFuncs>(global, LWMESSAGEFUNCS_GLOBAL);
  envelopes = lookUp<LWEnvelopeFuncs>(global, LWENVELOPEFUNCS_GLOBAL);
  channelInfo = lookUp<void>(global, kChannelInfoGlobal);
  textureFunctions = lookUp<void>(global, kTextureFunctionsGlobal);
  textureEditor = lookUp<void>(global, kTextureEditorGlobal);
  fileIO = lookUp<void>(global, kFileIOGlobal);
  fileRequest = lookUp<void>(global, kFileRequestGlobal);
  fileRequest2 = lookUp<void>(global, kFileRequest2Global);
  globalMemory = lookUp<LWGlobalPool>(global, LWGLOBALPOOL_GLOBAL);
  parameterFunctions = lookUp<LWVParmFuncs>(global, LWVPARMFUNCS_GLOBAL);
  // This global yields the update function itself, not a record, so it is cast to a function
  // pointer instead of going through lookUp.
  instanceUpdate = reinterpret_cast<LWInstUpdate*>(lookUpGlobal(global, LWINSTUPDATE_GLOBAL));
  panelServices = lookUp<void>(global, kPanelServicesGlobal);
  rasterServices = lookUp<void>(global, kRasterServicesGlobal);
  viewportInfo = lookUp<LWViewportInfo>(global, LWVIEWPORTINFO_GLOBAL);
  backdropInfo = lookUp<void>(global, kBackdropInfoGlobal);
  command.bind(global);
}

bool HostServices::refreshInterfaceInfo() {
  // Uses the global stored by fill. Before any fill, or after fill with null, it clears the record
  // and returns false.
  interfaceInfo = globalFunction != nullptr ? lookUp<LWInterfaceInfo>(globalFunction, LWINTERFACEINFO_GLOBAL)
                                            : nullptr;
  return interfaceInfo != nullptr;
}

LWItemID HostServices::lastItem(int type) const {
  if (itemInfo == nullptr) {
    return nullptr;
  }
  LWItemID last = nullptr;
  // The whole list of the type is walked, so the cost grows with the item count.
  for (LWItemID item = itemInfo->first(type, nullptr); item != nullptr; item = itemInfo->next(item)) {
    last = item;
  }
  return last;
}

const char* HostServices::itemName(LWItemID item) const {
  if (item == nullptr || itemInfo == nullptr) {
    return nullptr;
  }
  const char* name = itemInfo->name(item);
  // For example, a name of "(none)" gives null while an empty name is returned as it is; titleName
  // turns both into "(none)".
  return name != nullptr && std::strcmp(name, "(none)") != 0 ? name : nullptr;
}

const char* HostServices::titleName(LWItemID item) const {
  const char* name = itemName(item);
  return name != nullptr && name[0] != '\0' ? name : "(none)";
}

void HostServices::deleteItem(LWItemID item) {
  // itemName screens out item 0 and gone items, so no select command is sent for them. A zero from
  // selectItem means the selection was not taken.
  if (itemName(item) != nullptr && command.selectItem(item) != 0) {
    command.clearSelected();
  }
}
