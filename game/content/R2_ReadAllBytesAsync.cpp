#include "game/content/R2_ReadAllBytesAsync.h"

#include <filesystem>

#include "engine/core/Log.h"

std::shared_ptr<R2_ReadAllBytesAsync> R2_ReadAllBytesAsync::Create(
    std::string path, std::function<void(const R2_Bytes&)> onComplete,
    std::function<void(const std::string&)> onError) {
  auto r = std::make_shared<R2_ReadAllBytesAsync>();
  r->path = std::move(path);
  if (r->path.empty()) {
    engine::LogWarning("Path should not be null or empty!");
    return r;
  }
  r->SetOnComplete(std::move(onComplete));
  r->SetOnError(std::move(onError));
  r->StartRoutine();
  return r;
}

R2_ReadAllBytesAsync::~R2_ReadAllBytesAsync() {
  if (stream) std::fclose(stream);
}

void R2_ReadAllBytesAsync::OnRoutineStart() {
  offset = 0;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) stream = std::fopen(path.c_str(), "rb");
  if (!stream) {
    _hasReturnCounter = true;  // never took a slot
    error = "File not exist: " + path;
    EndRoutine();
    return;
  }
  length = size_t(std::filesystem::file_size(path, ec));
  dataT.assign(length, 0);
  R2_Loader::OnRoutineStart();
}

void R2_ReadAllBytesAsync::OnRoutineUpdate() {
  if (offset == length) {
    std::fclose(stream);
    stream = nullptr;
    EndRoutine();
    dataT = {};
    return;
  }
  const size_t want = std::min(length - offset, kChunk);
  const size_t got = std::fread(dataT.data() + offset, 1, want, stream);
  if (got == 0) {
    // The file shrank or broke under us: without this the routine would
    // wait for bytes that never come.
    std::fclose(stream);
    stream = nullptr;
    error = "Cannot read file: " + path;
    EndRoutine();
    dataT = {};
    return;
  }
  offset += got;
  onProgress.Raise(float(double(offset) / double(length)));
}
