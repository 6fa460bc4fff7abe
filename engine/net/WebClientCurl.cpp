#include "engine/core/App.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"

// The desktop's transfers: libcurl's multi interface, moved along by Poll().
namespace engine::net {
namespace {

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirects
// the last one is the answer that counts.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.remove_suffix(1);
    *static_cast<std::string*>(user) = std::string(line);
  }
  return n;
}

}  // namespace

// Answering less than was handed over makes curl stop the transfer.
size_t WebClient::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<WebRequest*>(user);
  const size_t n = size * count;
  if (r->body_.size() + n > r->maxBytes_) {
    r->tooLarge_ = true;
    return 0;
  }
  r->body_.append(data, n);
  return n;
}

void WebClient::FreeHeaders(WebRequest& request) {
  // Headers exist only once a transfer started, so the library is open.
  if (request.headers_) CurlLibrary::Get()->slist_free_all(static_cast<curl_slist*>(request.headers_));
  request.headers_ = nullptr;
}

WebClient::~WebClient() {
  if (app_ && App::Current() == app_) app_->RemoveHook(hook_);
  for (auto& r : active_) Abort(*r);
  active_.clear();
  local_.clear();
  if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

bool WebClient::StartTransfer(const std::shared_ptr<WebRequest>& request) {
  if (!multi_ && (curl_ = CurlLibrary::Get())) multi_ = curl_->multi_init();  // the first transfer
  CURL* easy = multi_ ? curl_->easy_init() : nullptr;
  if (!easy) return false;
  const std::string& url = request->url_;
  request->easy_ = easy;
  curl_->easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_->easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_->easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  // Refuses at once an answer that announces a longer body.
  curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request->maxBytes_));
  curl_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_->easy_setopt(easy, CURLOPT_HEADERDATA, &request->statusLine_);
  curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
  if (request->options_.timeoutSeconds > 0)
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request->options_.timeoutSeconds * 1000));
  if (request->options_.connectTimeoutSeconds > 0)
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     long(request->options_.connectTimeoutSeconds * 1000));
  if (request->post_) {
    curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.data());
    curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request->postBody_.size()));
    curl_slist* headers = nullptr;
    headers = curl_->slist_append(headers, ("Content-Type: " + request->contentType_).c_str());
    headers = curl_->slist_append(headers, "Expect:");  // no 100-continue round trip
    request->headers_ = headers;
    curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  }
  curl_->multi_add_handle(static_cast<CURLM*>(multi_), easy);
  return true;
}

void WebClient::Abort(WebRequest& request) {
  if (request.easy_) {
    curl_->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
    curl_->easy_cleanup(static_cast<CURL*>(request.easy_));
    request.easy_ = nullptr;
  }
  FreeHeaders(request);
  request.client_ = nullptr;
  if (!request.done_) request.Finish("Request aborted");
  request.body_.clear();
}

void WebClient::Complete(WebRequest& r, int code) {
  CURL* easy = static_cast<CURL*>(r.easy_);
  curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
  curl_off_t got = 0;
  curl_->easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &got);
  r.downloaded_ = uint64_t(got);
  curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
  curl_->easy_cleanup(easy);
  FreeHeaders(r);
  r.easy_ = nullptr;
  std::string error;
  if (r.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    error = TooLargeError(r);
  } else if (code != CURLE_OK) {
    error = r.curlError_[0] ? std::string(r.curlError_) : curl_->easy_strerror(CURLcode(code));
  } else if (r.responseCode_ >= 400) {
    error =
        !r.statusLine_.empty() ? r.statusLine_ : "HTTP error " + std::to_string(r.responseCode_);
  }
  Finished(r, std::move(error));
}

void WebClient::PollTransfers() {
  int running = 0;
  curl_->multi_perform(static_cast<CURLM*>(multi_), &running);
  for (auto& r : active_) {
    CURL* easy = static_cast<CURL*>(r->easy_);
    curl_off_t now = 0, total = -1;
    curl_->easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
    curl_->easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    r->downloaded_ = uint64_t(now);
    r->expected_ = total >= 0 ? int64_t(total) : -1;
  }
  int left = 0;
  while (CURLMsg* msg = curl_->multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* r = nullptr;
    curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
    if (r) Complete(*r, int(msg->data.result));
  }
}

void WebClient::Wait(int maxMillis) {
  if (!local_.empty()) return;
  if (active_.empty() || maxMillis <= 0) return;
  int fds = 0;
  curl_->multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMillis, &fds);
}

}  // namespace engine::net
