#pragma once
// Every declaration of the host interface, for code that needs several.

#include "host/lw_types.h"

#include "host/lw_io.h"
#include "host/lw_module.h"
#include "host/lw_handler.h"
#include "host/lw_custom_obj.h"
#include "host/lw_displacement.h"

#include "host/lw_color_picker.h"
#include "host/lw_command.h"
#include "host/lw_context_menu.h"
#include "host/lw_envelope.h"
#include "host/lw_global_memory.h"
#include "host/lw_instance_update.h"
#include "host/lw_interface_info.h"
#include "host/lw_item_info.h"
#include "host/lw_messages.h"
#include "host/lw_object_info.h"
#include "host/lw_panel.h"
#include "host/lw_raster.h"
#include "host/lw_scene_info.h"
#include "host/lw_scene_objects.h"
#include "host/lw_time_info.h"
#include "host/lw_viewport_info.h"
#include "host/lw_vparm.h"
