#include "game/content/R2_Loader.h"

#include "game/content/R2_Log.h"
#include "game/content/Resources2.h"

std::shared_ptr<R2_Loader<>> R2_Loader<>::Init(std::shared_ptr<R2_Asset> a, std::string base) {
  asset = std::move(a);
  asset->basePath = std::move(base);
  asset->url =
      Resources2::IsAbsoluteURL(asset->assetId) ? asset->assetId : asset->basePath + asset->assetId;
  if (asset->log) {
    asset->log->url = asset->url;
    asset->log->loader = LoaderName();
    asset->log->startTime = R2_Process::Now();
    asset->log->status = R2_LogStatus::START;
    asset->log->progress = 0;
  }
  return shared_from_this();
}

engine::Task R2_Loader<>::Load() {
  return BaseLoad(shared_from_this());
}

engine::Task R2_Loader<>::BaseLoad(std::shared_ptr<R2_Loader<>>) {
  co_await engine::NextFrame();
}

void R2_Loader<>::TriggerProgress(int32_t byteLoaded, int32_t byteTotal) {
  if (R2_Process::Now() - asset->_lastProgressTime < 0.02) return;
  asset->_wSelfLoaded = byteLoaded;
  asset->_wSelfTotal = byteTotal;
  asset->TriggerOnProgress(true, 0);
}

void R2_Loader<>::TriggerComplete(std::any data) {
  if (finished_) return;
  finished_ = true;
  if (auto log = asset->log) {
    log->finishTime = R2_Process::Now();
    log->status = R2_LogStatus::COMPLETE;
    log->progress = 1;
    asset->log.reset();
    R2_Log::needSort() = true;
  }
  if (onComplete) onComplete(std::move(data));
}

void R2_Loader<>::TriggerError(bool critical, const std::string& message) {
  if (finished_) return;
  finished_ = true;
  if (auto log = asset->log) {
    log->finishTime = R2_Process::Now();
    log->status = R2_LogStatus::ERROR;
    log->progress = 0;
    log->errorMessage = message;
    asset->log.reset();
    R2_Log::needSort() = true;
  }
  if (onError) onError(critical, message);
}
