#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/App.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"

// The page's transfers: the browser's own fetch (emscripten fetch), which
// answers between frames; Poll() hands the ended ones to their requests, so
// a request is done at the same point of a frame as on the desktop.
namespace engine::net {
namespace {

// One fetch in flight. It outlives its request when that is disposed: the
// browser still answers, and only then is the fetch closed and this freed.
struct Transfer {
  WebRequest* request = nullptr;  // null once abandoned
  emscripten_fetch_t* fetch = nullptr;
  bool ended = false;
  bool tooLarge = false;
  unsigned short status = 0;
  std::string statusText;
  std::string body;
  uint64_t received = 0;
  int64_t total = -1;
  uint64_t maxBytes = 0;
};

void End(emscripten_fetch_t* fetch, bool withBody) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (!t->request) {  // abandoned: nobody waits for it
    emscripten_fetch_close(fetch);
    delete t;
    return;
  }
  t->ended = true;
  t->status = fetch->status;
  t->statusText = fetch->statusText;
  if (withBody && fetch->data) t->body.assign(fetch->data, size_t(fetch->numBytes));
  t->received = uint64_t(fetch->numBytes);
  emscripten_fetch_close(fetch);
  t->fetch = nullptr;
  RequestFrame();
}

void OnSuccess(emscripten_fetch_t* fetch) { End(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { End(fetch, false); }

void OnProgress(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  if (!t->request || t->ended) return;
  t->received = uint64_t(fetch->dataOffset + fetch->numBytes);
  t->total = fetch->totalBytes > 0 ? int64_t(fetch->totalBytes) : -1;
  // The browser keeps the whole body until it ends; a body past the limit
  // is given up as soon as the count (or the announced length) shows it.
  if (t->received > t->maxBytes || (t->total > 0 && uint64_t(t->total) > t->maxBytes)) {
    t->tooLarge = true;
    t->ended = true;
    RequestFrame();
  }
}

}  // namespace

WebClient::~WebClient() {
  if (app_ && App::Current() == app_) app_->RemoveHook(hook_);
  for (auto& r : active_) Abort(*r);
  active_.clear();
  local_.clear();
}

bool WebClient::StartTransfer(const std::shared_ptr<WebRequest>& request) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, request->post_ ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.onprogress = OnProgress;
  if (request->options_.timeoutSeconds > 0)
    attr.timeoutMSecs = unsigned(request->options_.timeoutSeconds * 1000);
  // The header list must live while the fetch starts; it is copied then.
  const char* headers[] = {"Content-Type", request->contentType_.c_str(), nullptr};
  if (request->post_) {
    attr.requestHeaders = headers;
    attr.requestData = request->postBody_.data();
    attr.requestDataSize = request->postBody_.size();
  }
  auto* t = new Transfer;
  t->request = request.get();
  t->maxBytes = request->maxBytes_;
  attr.userData = t;
  request->easy_ = t;
  t->fetch = emscripten_fetch(&attr, request->url_.c_str());
  if (!t->fetch) {
    request->easy_ = nullptr;
    delete t;
    return false;
  }
  return true;
}

void WebClient::Abort(WebRequest& request) {
  if (auto* t = static_cast<Transfer*>(request.easy_)) {
    if (t->fetch) {
      t->request = nullptr;  // the fetch's own end frees it
    } else {
      delete t;
    }
    request.easy_ = nullptr;
  }
  request.client_ = nullptr;
  if (!request.done_) request.Finish("Request aborted");
  request.body_.clear();
}

void WebClient::PollTransfers() {
  for (auto& r : active_) {
    auto* t = static_cast<Transfer*>(r->easy_);
    if (!t) continue;
    r->downloaded_ = t->received;
    r->expected_ = t->total;
    if (!t->ended) continue;
    std::string error;
    if (t->tooLarge) {
      error = TooLargeError(*r);
    } else if (t->status == 0 || t->status == 0xffff) {
      error = "Cannot reach " + r->url_;  // the browser tells no more (network, CORS, time-out)
    } else if (t->status >= 400) {
      error = "HTTP " + std::to_string(t->status) + (t->statusText.empty() ? "" : " " + t->statusText);
    }
    r->responseCode_ = t->status == 0xffff ? 0 : t->status;
    r->body_ = std::move(t->body);
    r->downloaded_ = r->body_.size();
    if (t->fetch) {  // given up while running: its end frees it
      t->request = nullptr;
    } else {
      delete t;
    }
    r->easy_ = nullptr;
    Finished(*r, std::move(error));
  }
}

void WebClient::Wait(int) {
  // The page cannot block: the browser answers between frames.
}

}  // namespace engine::net
