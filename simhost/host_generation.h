#pragma once
// The host generation the simulated host plays: which global names it
// answers, which activation versions it offers, the "Product Info" word it
// reports, the layouts of the records it hands out, and the encoding it reads
// the module's texts in. Where nothing says what a generation does (11 on:
// old names, old versions, the product word of 2018 on), a generation comes in
// two flavours: one that keeps what the 7.5 years offered, and one that offers
// only its newest names and versions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lwsdk/lw_generations.h"

namespace simhost {

struct HostGeneration {
  LWGeneration generation = LWGEN_7_5;
  bool keepsOld = true;  // meaningful where unknown (11 on); 7.5 to 9.6 documented to keep old names

  // "7.5", "2020", "2020-newest".
  std::string label() const;
  bool readsUtf8() const { return lwReadsUtf8(generation); }
  const LWGenerationVersions& versions() const { return LWGENERATION_VERSIONS[generation]; }
  // The handler versions offered, from the highest down.
  std::vector<int> handlerVersions(int current) const;
  // The interface versions offered, from 1 up.
  std::vector<int> interfaceVersions() const;
  // True when an interface activated with this version is taken as a
  // first-generation interface (below the current version on 2020 on).
  bool takesAsFirstGeneration(int interfaceVersion) const;
  bool answersPickerVersion(int version) const;
  // The 7.5 name of the service this generation serves under name, empty when
  // it answers no service by that name. Names outside the host's table come
  // back as they are.
  std::string serviceFor(const std::string& name) const;
  std::uint32_t productInfo() const;

  bool operator==(const HostGeneration&) const = default;
};

// Every generation, with both flavours where the behaviour is unknown.
std::vector<HostGeneration> allHostGenerations();
// "7.0" ... "2025", each optionally with "-newest"; nothing for other text.
std::optional<HostGeneration> parseHostGeneration(const std::string& text);

// The generation a Host takes when constructed (7.5 unless set), for tools
// that build their hosts deep inside.
HostGeneration defaultHostGeneration();
void setDefaultHostGeneration(const HostGeneration& generation);

// The text the module handed, in the current host's encoding, as UTF-8 and as
// code points; a text not valid in that encoding is logged as a module fault.
std::string hostTextToUtf8(const char* text);
std::u32string hostTextToCodepoints(const char* text);
// Text the user types, in the current host's encoding.
std::string utf8ToHostText(const std::string& utf8);

}  // namespace simhost
