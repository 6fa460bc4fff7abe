#include "engine/assets/LzmaContainer.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/platform/Platform.h"

namespace engine::assets {
namespace fs = std::filesystem;
namespace {

constexpr size_t kChunk = size_t(1) << 20;
constexpr uint32_t kMaxDictionary = uint32_t(64) << 20;

bool LzmaFail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Owns an lzma_stream for one call.
struct Stream {
  lzma_stream s = LZMA_STREAM_INIT;
  ~Stream() { lzma_end(&s); }
};

// Reads the header and sets up a decoder for exactly the declared length.
bool StartDecoder(std::string_view in, uint64_t maxBytes, Stream& st, uint32_t& length,
                  std::string* error) {
  if (in.size() < kLzmaHeaderSize) return LzmaFail(error, "LZMA container is too short");
  lzma_filter filters[2];
  filters[0].id = LZMA_FILTER_LZMA1;
  filters[0].options = nullptr;
  if (lzma_properties_decode(&filters[0], nullptr, reinterpret_cast<const uint8_t*>(in.data()),
                             5) != LZMA_OK)
    return LzmaFail(error, "bad LZMA properties");
  auto* opt = static_cast<lzma_options_lzma*>(filters[0].options);
  int32_t declared = 0;
  for (int i = 3; i >= 0; --i)
    declared = int32_t((uint32_t(declared) << 8) | uint8_t(in[5 + size_t(i)]));
  if (declared < 0) {
    std::free(opt);
    return LzmaFail(error, "bad uncompressed length in LZMA container");
  }
  length = uint32_t(declared);
  if (length > maxBytes) {
    std::free(opt);
    return LzmaFail(error, "LZMA container declares " + std::to_string(length) +
                               " bytes, more than the limit of " + std::to_string(maxBytes));
  }
  // A stream never reaches back further than what it has produced, so a
  // dictionary larger than the output is wasted memory (and a lever for a
  // hostile header).
  opt->dict_size = std::max<uint32_t>(LZMA_DICT_SIZE_MIN, std::min(opt->dict_size, length));
  // The decoder allocates the whole dictionary at once. 64 MiB is the
  // largest any xz preset uses; ours is 8 MiB.
  if (opt->dict_size > kMaxDictionary) {
    std::free(opt);
    return LzmaFail(error, "LZMA dictionary too large");
  }
  opt->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  lzma_set_ext_size(*opt, uint64_t(length));
  filters[0].id = LZMA_FILTER_LZMA1EXT;
  filters[1].id = LZMA_VLI_UNKNOWN;
  const lzma_ret r = lzma_raw_decoder(&st.s, filters);
  std::free(opt);
  if (r != LZMA_OK) return LzmaFail(error, "bad LZMA properties");
  st.s.next_in = reinterpret_cast<const uint8_t*>(in.data()) + kLzmaHeaderSize;
  st.s.avail_in = in.size() - kLzmaHeaderSize;
  return true;
}

// Runs the decoder; `sink` takes each chunk of output.
bool RunDecoder(Stream& st, uint32_t length,
                const std::function<bool(const uint8_t*, size_t)>& sink, std::string* error) {
  std::string buf(std::min<size_t>(kChunk, std::max<size_t>(length, 1)), '\0');
  for (;;) {
    st.s.next_out = reinterpret_cast<uint8_t*>(buf.data());
    st.s.avail_out = buf.size();
    const lzma_ret r = lzma_code(&st.s, LZMA_FINISH);
    const size_t produced = buf.size() - st.s.avail_out;
    if (produced && !sink(reinterpret_cast<const uint8_t*>(buf.data()), produced))
      return LzmaFail(error, "cannot write unpacked data");
    if (r == LZMA_STREAM_END) break;
    if (r == LZMA_OK && produced > 0) continue;
    if (r == LZMA_OK || r == LZMA_BUF_ERROR) return LzmaFail(error, "LZMA data is cut short");
    return LzmaFail(error, "LZMA data is damaged");
  }
  if (st.s.total_out != length) return LzmaFail(error, "LZMA data is cut short");
  return true;
}

}  // namespace

bool LzmaCompress(std::string_view in, std::string& out, std::string* error) {
  if (in.size() > size_t(INT32_MAX)) return LzmaFail(error, "too large for an LZMA container");
  lzma_options_lzma opt;
  if (lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT))
    return LzmaFail(error, "LZMA preset unavailable");
  opt.ext_flags = 0;  // no end marker: the length in the header marks the end
  lzma_filter filters[2];
  filters[0].id = LZMA_FILTER_LZMA1;
  filters[0].options = &opt;
  filters[1].id = LZMA_VLI_UNKNOWN;
  uint8_t props[5];
  if (lzma_properties_encode(&filters[0], props) != LZMA_OK)
    return LzmaFail(error, "cannot write LZMA properties");
  filters[0].id = LZMA_FILTER_LZMA1EXT;
  Stream st;
  if (lzma_raw_encoder(&st.s, filters) != LZMA_OK)
    return LzmaFail(error, "cannot start LZMA encoder");

  out.assign(reinterpret_cast<const char*>(props), 5);
  const auto n = uint32_t(in.size());
  for (int i = 0; i < 4; ++i) out.push_back(char((n >> (8 * i)) & 0xff));
  st.s.next_in = reinterpret_cast<const uint8_t*>(in.data());
  st.s.avail_in = in.size();
  std::string buf(kChunk, '\0');
  for (;;) {
    st.s.next_out = reinterpret_cast<uint8_t*>(buf.data());
    st.s.avail_out = buf.size();
    const lzma_ret r = lzma_code(&st.s, LZMA_FINISH);
    out.append(buf.data(), buf.size() - st.s.avail_out);
    if (r == LZMA_STREAM_END) return true;
    if (r != LZMA_OK) return LzmaFail(error, "LZMA encoder failed");
  }
}

bool LzmaDecompress(std::string_view in, std::string& out, std::string* error, uint64_t maxBytes) {
  Stream st;
  uint32_t length = 0;
  if (!StartDecoder(in, maxBytes, st, length, error)) return false;
  out.clear();
  // Grow with what really unpacks, never trusting the declared length.
  out.reserve(std::min<size_t>(length, std::max<size_t>(kChunk, in.size() * 4)));
  return RunDecoder(
      st, length,
      [&](const uint8_t* p, size_t n) {
        out.append(reinterpret_cast<const char*>(p), n);
        return true;
      },
      error);
}

bool LzmaCompressFile(const fs::path& src, const fs::path& dst, std::string* error) {
  std::string in, out;
  if (!platform::ReadFile(src, in)) return LzmaFail(error, "cannot read " + src.string());
  if (!LzmaCompress(in, out, error)) return false;
  if (!platform::WriteFileAtomic(dst, out)) return LzmaFail(error, "cannot write " + dst.string());
  return true;
}

bool LzmaDecompressFile(const fs::path& src, const fs::path& dst, std::string* error,
                        uint64_t maxBytes) {
  std::string in;
  if (!platform::ReadFile(src, in)) return LzmaFail(error, "cannot read " + src.string());
  Stream st;
  uint32_t length = 0;
  if (!StartDecoder(in, maxBytes, st, length, error)) return false;
  std::error_code ec;
  if (dst.has_parent_path()) fs::create_directories(dst.parent_path(), ec);
  // The atomic writes' temporary name, so a kill mid-unpack leaves nothing
  // the start-up sweep does not know.
  const fs::path part = platform::TemporaryPathFor(dst);
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return LzmaFail(error, "cannot write " + dst.string());
  const bool ok = RunDecoder(
      st, length, [&](const uint8_t* p, size_t n) { return std::fwrite(p, 1, n, f) == n; }, error);
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    fs::remove(part, ec);
    return closed ? false : LzmaFail(error, "cannot write " + dst.string());
  }
  fs::rename(part, dst, ec);
  if (ec) {
    fs::remove(part, ec);
    return LzmaFail(error, "cannot write " + dst.string());
  }
  return true;
}

}  // namespace engine::assets
