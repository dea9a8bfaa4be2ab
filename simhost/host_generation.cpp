#include "simhost/host_generation.h"

#include <cstring>

#include "lwsdk/lw_color_picker.h"
#include "simhost/code_page.h"
#include "simhost/host.h"

namespace simhost {

namespace {

HostGeneration defaultGeneration;

constexpr const char* kNewestSuffix = "-newest";

// Code points of a UTF-8 text; each byte that starts no valid sequence
// (overlong forms, surrogates and stray continuation bytes included) becomes
// U+FFFD and sets *bad.
std::u32string decodeUtf8(const char* text, bool* bad) {
  std::u32string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char c = *p;
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    int taken = 1;
    for (int k = 1; extra > 0 && k <= extra; ++k, ++taken) {
      if ((p[k] & 0xC0) != 0x80) {
        extra = -1;
        break;
      }
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (extra < 0 || cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *bad = true;
      out += U'\uFFFD';
      ++p;
      continue;
    }
    out += cp;
    p += taken;
  }
  return out;
}

std::string encodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

bool currentReadsUtf8() {
  const Host* host = Host::current();
  return host != nullptr && host->generation().readsUtf8();
}

// A UTF-8 host shows the bytes it cannot read as replacement characters; the
// simulated one also says so, once per text.
std::u32string readUtf8(const char* text) {
  bool bad = false;
  std::u32string decoded = decodeUtf8(text, &bad);
  if (bad) {
    if (Host* host = Host::current()) host->reportForeignText(text);
  }
  return decoded;
}

}  // namespace

std::string HostGeneration::label() const {
  std::string text = LWGENERATION_LABELS[generation];
  if (!keepsOld && generation >= LWGEN_11) text += kNewestSuffix;
  return text;
}

std::vector<int> HostGeneration::handlerVersions(int current) const {
  std::vector<int> offered;
  const int lowest = keepsOld || generation < LWGEN_11 ? 1 : current;
  for (int version = current; version >= lowest; --version) offered.push_back(version);
  return offered;
}

std::vector<int> HostGeneration::interfaceVersions() const {
  std::vector<int> offered;
  for (int version = 1; version <= versions().handlerInterface; ++version) offered.push_back(version);
  return offered;
}

bool HostGeneration::takesAsFirstGeneration(int interfaceVersion) const {
  return generation >= LWGEN_2020 && interfaceVersion < versions().handlerInterface;
}

bool HostGeneration::answersPickerVersion(int version) const {
  if (version == versions().colorPicker) return true;
  // Whether 11 on still take the 7.5 years' version 4 is unknown.
  return keepsOld && generation >= LWGEN_11 && version == LWCOLORPICK_VERSION;
}

std::string HostGeneration::serviceFor(const std::string& name) const {
  for (const LWGlobalNames& row : LWGLOBAL_NAME_TABLE) {
    for (int declared = 0; declared < LWGEN_COUNT; ++declared) {
      const char* own = row.byGeneration[declared];
      if (own == nullptr || name != own) continue;
      // The row holds the name: served when this generation declares it, or
      // an older generation did and this one keeps the old names.
      if (declared > generation) return {};
      const char* current = row.byGeneration[generation];
      if (current == nullptr) return {};
      const bool keeps = keepsOld || generation < LWGEN_11;
      if (name != current && !keeps) return {};
      return row.byGeneration[LWGEN_7_5];
    }
  }
  return name;
}

std::uint32_t HostGeneration::productInfo() const {
  // Build numbers are made up; only product, major, minor and year matter.
  auto word = [](int major, int minor, int yearField) {
    return LWINF_PRODLW | (100u << 4) | (static_cast<std::uint32_t>(minor) << 16) |
           (static_cast<std::uint32_t>(major) << 20) | (static_cast<std::uint32_t>(yearField) << 24);
  };
  switch (generation) {
    case LWGEN_7_0:
      return word(7, 0, 0);
    case LWGEN_7_5:
      return word(7, 5, 0);
    case LWGEN_8_0:
      return word(8, 0, 0);
    case LWGEN_9_6:
      return word(9, 6, 0);
    case LWGEN_11:
      return word(11, 6, 0);
    case LWGEN_2015:
      return word(15, 3, 0);
    default:
      break;
  }
  // What 2018 on report is unknown: the model-year form of 2015, or (newest
  // flavour) a word without a major version.
  const int year = generation == LWGEN_2018 ? 2018 : generation == LWGEN_2020 ? 2020 : 2025;
  return keepsOld ? word(15, 0, year - 2015) : word(0, 0, 0);
}

std::vector<HostGeneration> allHostGenerations() {
  std::vector<HostGeneration> all;
  for (int g = 0; g < LWGEN_COUNT; ++g) {
    all.push_back({static_cast<LWGeneration>(g), true});
    if (g >= LWGEN_11) all.push_back({static_cast<LWGeneration>(g), false});
  }
  return all;
}

std::optional<HostGeneration> parseHostGeneration(const std::string& text) {
  for (const HostGeneration& candidate : allHostGenerations()) {
    if (candidate.label() == text) return candidate;
  }
  return std::nullopt;
}

HostGeneration defaultHostGeneration() { return defaultGeneration; }
void setDefaultHostGeneration(const HostGeneration& generation) { defaultGeneration = generation; }

std::string hostTextToUtf8(const char* text) {
  if (text == nullptr) return {};
  return currentReadsUtf8() ? encodeUtf8(readUtf8(text)) : cp932ToUtf8(text);
}

std::u32string hostTextToCodepoints(const char* text) {
  if (text == nullptr) return {};
  return currentReadsUtf8() ? readUtf8(text) : cp932ToCodepoints(text);
}

std::string utf8ToHostText(const std::string& utf8) { return currentReadsUtf8() ? utf8 : utf8ToCp932(utf8); }

}  // namespace simhost
