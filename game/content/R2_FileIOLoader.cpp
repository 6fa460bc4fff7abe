#include "game/content/R2_FileIOLoader.h"

#include <filesystem>

#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace {
std::string ReplaceEvery(std::string s, const std::string& from, const std::string& to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
  return s;
}
}  // namespace

std::string R2_FileIOLoader::LocalPath(const std::string& basePath, const std::string& id) {
  if (id.rfind("file://", 0) == 0) return id;
  return basePath + ReplaceEvery(ReplaceEvery(id, "http://", "http/"), "https://", "https/");
}

engine::Task R2_FileIOLoader::Load() {
  return Run(self<R2_FileIOLoader>());
}

engine::Task R2_FileIOLoader::Run(std::shared_ptr<R2_FileIOLoader> self) {
  R2_Asset& a = *self->asset;
  const std::string path = LocalPath(a.basePath, a.assetId);
  a.url = path;
  if (a.log) a.log->url = path;
  const fs::path file = path.rfind("file://", 0) == 0 ? fs::path(path.substr(7)) : fs::path(path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    self->TriggerError(false, " File not found !\n" + path + "\n" + a.ToString());
    co_return;
  }
  a.lastModification = fs::last_write_time(file, ec);
  const R2_Kind kind = a.typeT->kind;
  if (kind == R2_Kind::Sound) {
    // Sound clips come through a web request on the file, as on devices.
    auto www = engine::net::WebRequest::Get("file://" + file.string());
    while (!www->isDone()) co_await engine::NextFrame();
    std::any clip = a.typeT->fromBytes(file.stem().string(), std::string(www->bytes()));
    if (!www->error().empty() || !clip.has_value()) {
      self->TriggerError(true, "File <" + path + "> is not a sound clip!\n" + a.ToString());
      co_return;
    }
    self->TriggerComplete(std::move(clip));
    co_return;
  }
  std::string bytes;
  if (!engine::platform::ReadFile(file, bytes)) {
    self->TriggerError(false, " File not found !\n" + path + "\n" + a.ToString());
    co_return;
  }
  switch (kind) {
    case R2_Kind::Text:
      self->TriggerComplete(std::move(bytes));
      co_return;
    case R2_Kind::Bytes:
      self->TriggerComplete(R2_Bytes(bytes.begin(), bytes.end()));
      co_return;
    case R2_Kind::Texture: {
      auto tex = a.tempTex;
      if (!tex) {
        tex = std::make_shared<engine::assets::Image>();
        tex->name = file.stem().string();
        tex->width = tex->height = 4;
      }
      // A file that is no picture is an error, not a blank texture.
      if (!tex->LoadImage(bytes)) {
        self->TriggerError(true, "File <" + path + "> is not a picture!\n" + a.ToString());
        co_return;
      }
      self->TriggerComplete(tex);
      co_return;
    }
    case R2_Kind::Pack: {
      std::any pack = a.typeT->fromBytes(file.stem().string(), std::move(bytes));
      if (!pack.has_value()) {
        self->TriggerError(true,
                           "File <" + path + "> exist but is not an AssetBundle!\n" + a.ToString());
        co_return;
      }
      self->TriggerComplete(std::move(pack));
      co_return;
    }
    default:
      self->TriggerError(
          true, "Unsupported load type <" + a.typeT->name + "> \n" + path + "\n" + a.ToString());
      co_return;
  }
}
