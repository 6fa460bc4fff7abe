// The preference file reader: any bytes are either refused or read as a
// store, and what the store writes back reads again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string written, again, error;
  if (!engine::Prefs::ParseForCheck(text, &written, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!engine::Prefs::ParseForCheck(written, &again, &error) || again != written) std::abort();
  return 0;
}
