#pragma once
// The module's servers as a host knows them: by the names its descriptor
// registers and the handler classes they serve. Nothing of the module's own
// code: flexhost loads the module as a plug-in and nothing else.

#include "scene/scene_description.h"

namespace flexhost {

struct ServerNames {
  const char* handlerClass;
  const char* serverName;
  const char* userName;
};

inline constexpr ServerNames kBendrailNames{"CustomObjHandler", "Tavik_Bendrail", "Bendrail"};
inline constexpr ServerNames kFlexwarpNames{"DisplacementHandler", "Tavik_Flexwarp", "Flexwarp"};

inline const ServerNames& serverNames(ServerKind kind) {
  return kind == ServerKind::Bendrail ? kBendrailNames : kFlexwarpNames;
}

}  // namespace flexhost
