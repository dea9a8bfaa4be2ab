#pragma once
// Every declaration of the host interface, for code that needs several.

#include "lwsdk/lw_types.h"

#include "lwsdk/lw_io.h"
#include "lwsdk/lw_module.h"
#include "lwsdk/lw_handler.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"

#include "lwsdk/lw_color_picker.h"
#include "lwsdk/lw_command.h"
#include "lwsdk/lw_context_menu.h"
#include "lwsdk/lw_envelope.h"
#include "lwsdk/lw_global_memory.h"
#include "lwsdk/lw_instance_update.h"
#include "lwsdk/lw_interface_info.h"
#include "lwsdk/lw_item_info.h"
#include "lwsdk/lw_messages.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_panel.h"
#include "lwsdk/lw_raster.h"
#include "lwsdk/lw_scene_info.h"
#include "lwsdk/lw_scene_objects.h"
#include "lwsdk/lw_time_info.h"
#include "lwsdk/lw_viewport_info.h"
#include "lwsdk/lw_vparm.h"
