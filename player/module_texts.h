#pragma once
// The module's own Japanese texts (its refusals, errors, questions and dialog
// titles) with their English meaning, so that whatever the tools print from
// the module can be read by a user who reads no Japanese. The tools hold no
// module code: the table is their own, and a test checks it against every
// text the module keeps.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flexhost {

struct ModuleTextGloss {
  // The text as the host shows it (UTF-8); a leading "%s" stands for the
  // feature's name the module puts there.
  std::string_view text;
  // Its meaning, with "%s" where the text has it.
  std::string_view english;
};

std::span<const ModuleTextGloss> moduleTextGlosses();

// The text with the English meaning written after each module text found in
// it: `...確認 (English: "Flexwarp - confirmation")`. Anything else is left as it is.
std::string withEnglish(const std::string& text);

// The runs of non-ASCII text in `text` that no gloss covers: a module text the
// table does not know yet.
std::vector<std::string> unglossedTexts(const std::string& text);

}  // namespace flexhost
