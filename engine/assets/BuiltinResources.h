// Module: built-in resources
//
// Content shipped inside the application, loaded by path without extension,
// e.g. LoadText("map/map_5000") finds Resources/map/map_5000.json (or .txt,
// .bytes). Paths that would leave the resources folder are refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::resources {

// The file behind a resource path, or nothing.
std::optional<std::filesystem::path> Find(std::string_view path);
// Whole contents of a text or bytes resource, or nothing.
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::string> LoadBytes(std::string_view path);

}  // namespace engine::resources
