// Content layer: reads a whole file, at most 2 MiB a frame, as a routine.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "game/content/R2_Loader.h"

class R2_ReadAllBytesAsync : public R2_Loader<R2_Bytes, R2_ReadAllBytesAsync> {
 public:
  static constexpr size_t kChunk = 2097152;

  // Starts at once; an empty path logs "Path should not be null or empty!"
  // and the routine never starts. onError is attached before the start, as
  // a missing file ends the routine within it.
  static std::shared_ptr<R2_ReadAllBytesAsync> Create(
      std::string path, std::function<void(const R2_Bytes&)> onComplete,
      std::function<void(const std::string&)> onError = {});
  ~R2_ReadAllBytesAsync() override;

  void OnRoutineStart() override;
  void OnRoutineUpdate() override;
  std::string ToString() const override { return "R2_ReadAllBytesAsync " + path; }

  std::string path;
  size_t offset = 0;
  size_t length = 0;
  std::FILE* stream = nullptr;
};
