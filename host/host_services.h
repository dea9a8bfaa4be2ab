#pragma once
// HostServices: the host's global services an instance uses, looked up once
// by name when the instance is built, plus its command sender.

#include "host/host_command.h"
#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_global_memory.h"
#include "lwsdk/lw_instance_update.h"
#include "lwsdk/lw_interface_info.h"
#include "lwsdk/lw_item_info.h"
#include "lwsdk/lw_messages.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_scene_info.h"
#include "lwsdk/lw_types.h"
#include "lwsdk/lw_viewport_info.h"
#include "lwsdk/lw_vparm.h"

// Each field is the record the global lookup returned for its name, or null
// when the host does not offer that service. Services the module's own code
// never calls through this table are kept as untyped records.
struct HostServices {
  GlobalFunc globalFunction = nullptr;              // the host global lookup itself
  const LWSceneInfo* sceneInfo = nullptr;           // "LW Scene Info 3"
  const LWInterfaceInfo* interfaceInfo = nullptr;   // "LW Interface Info 3"; refreshed before each use
  const void* sceneObjects = nullptr;               // "Scene Objects 4"
  const LWObjectInfo* objectInfo = nullptr;         // "LW Object Info 4"
  const LWItemInfo* itemInfo = nullptr;             // "LW Item Info 3"
  const void* surfaceFunctions = nullptr;           // "Surface Functions 2"
  const void* imageList = nullptr;                  // "LW Image List 3"
  const void* imageUtility = nullptr;               // "Image Utility"
  const void* boneInfo = nullptr;                   // "LW Bone Info 3"
  const void* lightInfo = nullptr;                  // "LW Light Info 3"
  const void* cameraInfo = nullptr;                 // "LW Camera Info 2"
  const void* directoryInfo = nullptr;              // "Directory Info"
  const LWMessageFuncs* messages = nullptr;         // "Info Messages 2"
  const LWEnvelopeFuncs* envelopes = nullptr;       // "Animation Envelopes"
  const void* channelInfo = nullptr;                // "Channel Info 2"
  const void* textureFunctions = nullptr;           // "Texture Functions 3"
  const void* textureEditor = nullptr;              // "Texture Editor 2"
  const void* fileIO = nullptr;                     // "File IO"
  const void* fileRequest = nullptr;                // "File Request"
  const void* fileRequest2 = nullptr;               // "File Request 2"
  const LWGlobalPool* globalMemory = nullptr;       // "Global Memory"
  const LWVParmFuncs* parameterFunctions = nullptr; // "LWVParmFuncs 2"
  LWInstUpdate* instanceUpdate = nullptr;           // "Instance Update": the function itself
  const void* panelServices = nullptr;              // "LWPanelServices"
  const void* rasterServices = nullptr;             // "RasterServices"
  const LWViewportInfo* viewportInfo = nullptr;     // "LW Viewport Info"
  const void* backdropInfo = nullptr;               // "LW Backdrop Info 2"
  HostCommand command;                              // with "LW Command Interface"

  HostServices() = default;
  explicit HostServices(GlobalFunc global) { fill(global); }

  // Forgets every record, stores the global function and, when it is not
  // null, looks up all services in the host's order, the command sender last.
  void fill(GlobalFunc global);

  // Looks up "LW Interface Info 3" again; true when the host offers it.
  bool refreshInterfaceInfo();

  // The last item of a type in the host's order; 0 when there is none or
  // "LW Item Info 3" is missing. Hosts append new items at the end of their
  // type, so the last item before and after a command tells whether it added one.
  LWItemID lastItem(int type) const;
  LWItemID lastObject() const { return lastItem(LWI_OBJECT); }
  // The name the host gives an item; null for item 0, without "LW Item Info 3",
  // or when the host gives none or "(none)" (the item is gone).
  const char* itemName(LWItemID item) const;
  // The item's name as a panel title shows it: "(none)" for item 0, without
  // "LW Item Info 3", and when the host gives no name or an empty one.
  const char* titleName(LWItemID item) const;
  // Deletes an item through the commands as the user would: selects it, then
  // "ClearSelected", but only when the host took the selection (otherwise
  // that would delete whatever was selected before). Items the host no longer
  // names are left alone.
  void deleteItem(LWItemID item);
};
