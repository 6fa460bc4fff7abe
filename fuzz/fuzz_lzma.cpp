// Server files in recompressed modes are LZMA containers: any bytes must
// unpack or fail cleanly, and what unpacks must pack and unpack again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/LzmaContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::assets;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string out, error;
  if (!LzmaDecompress(bytes, out, &error)) return 0;
  if (out.size() > (size_t(1) << 22)) return 0;  // keep the round trip quick
  std::string again, back;
  if (!LzmaCompress(out, again) || !LzmaDecompress(again, back) || back != out) std::abort();
  return 0;
}
