#include "engine/net/WebClient.h"

#include "engine/core/App.h"
#include "engine/core/Strings.h"
#include "engine/net/DownloadCache.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"

// What every host's client does alike: local files and cache hits, the
// refusal of what is no web address, the size limit and the download cache.
// The transfers themselves are the host's (WebClientCurl.cpp on the desktop,
// WebClientBrowser.cpp in the page).
namespace engine::net {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(char(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

WebClient& WebClient::Current() {
  return World::Current().Service<WebClient>();
}

WebClient::WebClient() {
  App* app = App::Current();
  if (app && &app->world() == World::CurrentOrNull()) {
    app_ = app;
    hook_ = app->AddHook(
        FramePhase::Content, [this] { Poll(); }, -100);
  }
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request) {
  request->client_ = this;
  RequestFrame();  // the next poll starts or answers it
  const std::string& url = request->url_;
  const bool local =
      !request->post_ && (url.rfind("file://", 0) == 0 || (!url.empty() && url[0] == '/'));
  if (local || (!request->options_.cacheVersion.empty() &&
                DownloadCache::Has(url, request->options_.cacheVersion))) {
    local_.push_back(request);
    return;
  }
  // A relative URL (no server configured) can never be fetched: fail at the
  // next poll instead of handing the transport a host name to resolve and wait on.
  const std::string scheme = engine::text::ToLower(url.substr(0, 8));
  if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) {
    local_.push_back(request);
    request->error_ = "Not a web address: " + url;
    return;
  }
  request->maxBytes_ = request->options_.maxBytes
                           ? request->options_.maxBytes
                           : Settings::ByteLimit(Settings::kMaxDownloadBytes);
  if (!StartTransfer(request)) {
    local_.push_back(request);  // fails at the next Poll, like any transfer
    request->error_ = "Cannot start web request";
    return;
  }
  active_.push_back(request);
}

void WebClient::Finished(WebRequest& r, std::string error) {
  r.client_ = nullptr;
  if (error.empty()) {
    if (r.expected_ < 0) r.expected_ = int64_t(r.body_.size());
    if (!r.options_.cacheVersion.empty())
      DownloadCache::Store(r.url_, r.options_.cacheVersion, r.body_);
  } else {
    r.body_.clear();
  }
  r.Finish(std::move(error));
}

std::string WebClient::TooLargeError(const WebRequest& r) {
  return "Download too large: more than " + std::to_string(r.maxBytes_) + " bytes";
}

void WebClient::ReadLocal(WebRequest& r) {
  std::string path = r.url_;
  if (path.rfind("file://", 0) == 0) path = PercentDecode(path.substr(7));
  std::string bytes;
  if (!platform::ReadFile(path, bytes)) {
    r.Finish("Cannot read file " + path);
    return;
  }
  r.body_ = std::move(bytes);
  r.downloaded_ = r.body_.size();
  r.expected_ = int64_t(r.body_.size());
  r.Finish("");
}

void WebClient::Poll() {
  // Local reads and cache hits first: they were due since the last frame.
  auto local = std::move(local_);
  local_.clear();
  for (auto& r : local) {
    r->client_ = nullptr;
    if (!r->error_.empty()) {
      r->Finish(r->error_);
      continue;
    }
    if (!r->options_.cacheVersion.empty() &&
        DownloadCache::Has(r->url_, r->options_.cacheVersion)) {
      if (auto cached = DownloadCache::Load(r->url_, r->options_.cacheVersion)) {
        r->fromCache_ = true;
        r->body_ = std::move(*cached);
        r->downloaded_ = r->body_.size();
        r->expected_ = int64_t(r->body_.size());
        r->responseCode_ = 200;
        r->Finish("");
        continue;
      }
    }
    ReadLocal(*r);
  }
  if (active_.empty()) return;
  PollTransfers();
  std::erase_if(active_, [](const std::shared_ptr<WebRequest>& r) { return r->done_; });
  if (!active_.empty()) RequestFrame();  // transfers move on only when polled
}

}  // namespace engine::net
