// The settings reader on any lines: every split and conversion a load routine uses.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_lines.h"
#include "settings/settings_reader.h"
#include "simhost/line_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  simhost::LineReader lines(fuzzLines(data, size));
  SettingsReader reader;
  reader.begin(lines.state());
  // Three hundred slots let the 300-value array call below stay inside the buffer; field's bound
  // is passed as sizeof field, so it follows the declaration.
  double values[300];
  char field[32];
  while (reader.nextLine()) {
    if (reader.matches("pos", LineKind::Plain) || reader.kind() == LineKind::ListOpen) {
      reader.array(values, 3);
      reader.array(values, 300);
    }
    // Every line, whatever its kind, also meets the smallest bounds: an array of zero values, a
    // one-byte copy and a match with a null name.
    reader.array(values, 0);
    reader.copyValue(field, sizeof field);
    reader.copyValue(field, 1);
    static_cast<void>(reader.intValue());
    static_cast<void>(reader.realValue());
    static_cast<void>(reader.itemValue());
    static_cast<void>(reader.matches(nullptr, LineKind::BlockClose));
  }
  return 0;
}
