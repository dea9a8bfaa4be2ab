#include "player/module_texts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace flexhost {

namespace {

// Each text in UTF-8 as the module hands it to hosts from 2015 and as the
// simulated host decodes the code page 932 form for the older ones.
constexpr std::array kGlosses{
    ModuleTextGloss{"このプラグインは複数設定できません.", "This plug-in cannot be applied more than once."},
    ModuleTextGloss{"%s - 確認", "%s - confirmation"},
    ModuleTextGloss{"よろしいですか.", "Is that all right?"},
    ModuleTextGloss{"選択したポイントを削除します.", "The selected points will be deleted."},
    ModuleTextGloss{"現在のフレームにキーを作成します.", "A key will be created at the current frame."},
    ModuleTextGloss{"現在のスプラインを初期位置に設定します.", "The current spline becomes the initial position."},
    ModuleTextGloss{"%s - アンカーポイント追加", "%s - add anchor point"},
    ModuleTextGloss{"%s - スプライン追加", "%s - Add Spline"},
    ModuleTextGloss{"%s - スプライン複製", "%s - Duplicate Spline"},
    ModuleTextGloss{"スプラインの作成に失敗しました.", "Creating the spline failed."},
    ModuleTextGloss{"スプラインの複製に失敗しました.", "Duplicating the spline failed."},
    ModuleTextGloss{"選択したスプラインを削除します.", "The selected spline will be deleted."},
};

constexpr std::string_view kName = "%s";

bool ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

struct Found {
  std::size_t begin = 0;    // where the name "%s" stands for begins (the text's own start without one)
  std::size_t literal = 0;  // where the text's own words begin
  std::size_t end = 0;      // just past the text
  const ModuleTextGloss* gloss = nullptr;
};

std::string_view literalOf(const ModuleTextGloss& gloss) {
  return gloss.text.starts_with(kName) ? gloss.text.substr(kName.size()) : gloss.text;
}

// Where the name before a titled text begins: the start of the message or of
// its part (the host joins parts with ": " and " / ", and quotes refusals).
std::size_t nameStart(const std::string& text, std::size_t from, std::size_t literal) {
  std::size_t start = from;
  for (std::string_view mark : {std::string_view(": "), std::string_view(" / "), std::string_view("\"")}) {
    const std::size_t at = text.rfind(mark, literal);
    if (at != std::string::npos && at >= from && at + mark.size() <= literal) start = std::max(start, at + mark.size());
  }
  return start;
}

// The first module text at or after `from`; the longest where two start at once.
std::optional<Found> nextText(const std::string& text, std::size_t from) {
  std::optional<Found> best;
  for (const ModuleTextGloss& gloss : kGlosses) {
    const std::string_view literal = literalOf(gloss);
    const std::size_t at = text.find(literal, from);
    if (at == std::string::npos) continue;
    if (best && (at > best->literal || (at == best->literal && at + literal.size() <= best->end))) continue;
    const std::size_t begin = gloss.text.starts_with(kName) ? nameStart(text, from, at) : at;
    best = Found{begin, at, at + literal.size(), &gloss};
  }
  return best;
}

// The meaning, with the name the text carries in place of "%s".
std::string english(const Found& found, const std::string& text) {
  std::string meaning(found.gloss->english);
  const std::size_t at = meaning.find(kName);
  if (at != std::string::npos) meaning.replace(at, kName.size(), text.substr(found.begin, found.literal - found.begin));
  return meaning;
}

}  // namespace

std::span<const ModuleTextGloss> moduleTextGlosses() { return kGlosses; }

std::string withEnglish(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  while (const std::optional<Found> found = nextText(text, from)) {
    out.append(text, from, found->end - from);
    out += " (English: \"" + english(*found, text) + "\")";
    from = found->end;
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::vector<std::string> unglossedTexts(const std::string& text) {
  // Blank out every text the table knows, then gather what non-ASCII is left.
  std::string rest = text;
  std::size_t from = 0;
  while (const std::optional<Found> found = nextText(text, from)) {
    std::fill(rest.begin() + static_cast<std::ptrdiff_t>(found->literal), rest.begin() + static_cast<std::ptrdiff_t>(found->end), ' ');
    from = found->end;
  }
  std::vector<std::string> left;
  for (std::size_t i = 0; i < rest.size();) {
    if (ascii(rest[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < rest.size() && !ascii(rest[i])) ++i;
    left.push_back(rest.substr(begin, i - begin));
  }
  return left;
}

}  // namespace flexhost
