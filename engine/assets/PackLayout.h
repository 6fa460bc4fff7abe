// Module: where content packs live on the server and on the device
//
// A pack mode is a small bit set: the low three bits name the pack build's
// own compression (and only choose a server folder), kModeEncrypt means the
// bytes are scrambled with the pack's name, kModeRecompress means the server
// file is an LZMA container unpacked into the cache. The game runs mode 25.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::assets {

inline constexpr int kModeEncrypt = 8;
inline constexpr int kModeRecompress = 16;
inline constexpr int kDefaultPackMode = 25;  // uncompressed build, scrambled, recompressed

// "unc", "lz4" or "lzma" for the low bits 1, 2, 3; empty for anything else.
std::string PackSubFolder(int mode);
std::string PackServerExtension(int mode);  // ".z", ".c", ".r" or ""
std::string PackCacheExtension(int mode);   // ".c" when scrambled, else ""

// The scrambling key of a pack or manifest name: "\" and "/" become "-".
std::string PackCryptKey(std::string_view name);
// XORs the first min(size, key bytes, 1024) bytes with the key; its own inverse.
// An empty key changes nothing.
void CryptBytes(std::string& bytes, std::string_view key);
void CryptBytes(uint8_t* bytes, size_t size, std::string_view key);

}  // namespace engine::assets
