#include "simhost/code_page.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace simhost {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

#ifdef _WIN32

namespace {

constexpr UINT kCp932 = 932;


}  // namespace

std::u32string cp932ToCodepoints(const char* text) {
  // Character by character, so that an undecodable byte becomes one U+FFFD
  // as it does through iconv. Code page 932 maps into the BMP only.
  std::u32string out;
  if (!text) return out;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length;) {
    const int size = IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(text[i])) && i + 1 < length ? 2 : 1;
    wchar_t unit = 0;
    if (MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, text + i, size, &unit, 1) == 1) {
      out += static_cast<char32_t>(unit);
      i += static_cast<std::size_t>(size);
    } else {
      out += U'\uFFFD';
      ++i;
    }
  }
  return out;
}

std::string cp932ToUtf8(const char* text) {
  std::string out;
  for (char32_t c : cp932ToCodepoints(text)) {
    if (c == U'\uFFFD') out += '?';
    else appendUtf8(out, c);
  }
  return out;
}

std::string utf8ToCp932(const std::string& utf8) {
  if (utf8.empty()) return {};
  // Invalid UTF-8 becomes U+FFFD here, which code page 932 lacks: "?" below.
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {  // outside the BMP: never in code page 932
      out += '?';
      if (i + 1 < wide.size()) ++i;
      continue;
    }
    char bytes[2];
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes, nullptr, &lossy);
    if (n <= 0 || lossy) out += '?';
    else out.append(bytes, static_cast<std::size_t>(n));
  }
  return out;
}

#else

namespace {

// All of in through iconv from one encoding to another. A byte that cannot be
// converted becomes `replacement` (already in the target encoding); with
// `skipContinuation`, so does the rest of its UTF-8 character. Nothing when
// the system has no such converter.
std::optional<std::string> convert(const char* to, const char* from, const std::string& in,
                                   const std::string& replacement, bool skipContinuation) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::vector<char> source(in.begin(), in.end());
  char* src = source.data();
  std::size_t left = source.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += replacement;  // an undecodable byte, or a lead byte cut off at the end
      ++src;
      --left;
      while (skipContinuation && left > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) ++src, --left;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string cp932ToUtf8(const char* text) {
  if (!text) return {};
  return convert("UTF-8", "CP932", text, "?", false).value_or(text);
}

std::u32string cp932ToCodepoints(const char* text) {
  std::u32string out;
  if (!text || !*text) return out;
  const std::optional<std::string> units = convert("UTF-32LE", "CP932", text, std::string("\xFD\xFF\0\0", 4), false);
  if (!units) {
    // No converter: show the bytes as Latin-1 rather than nothing.
    for (const char* p = text; *p; ++p) out += static_cast<char32_t>(static_cast<unsigned char>(*p));
    return out;
  }
  for (std::size_t i = 0; i + 4 <= units->size(); i += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(units->data() + i);
    out += static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  }
  return out;
}

std::string utf8ToCp932(const std::string& utf8) {
  return convert("CP932", "UTF-8", utf8, "?", true).value_or(utf8);
}

#endif  // _WIN32

}  // namespace simhost
