// Module: the web client of one world
//
// Owns the libcurl multi handle and every running request of this thread's
// world. Poll() is the frame hook: it moves transfers along without
// blocking, finishes local reads and cache hits, and marks finished requests
// done. Wait() lets a headless tool sleep until something happens instead
// of spinning.
#pragma once

#include <memory>
#include <vector>

namespace engine::net {

class WebRequest;

class WebClient {
 public:
  static WebClient& Current();  // this thread's client, made on first use
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  void Poll();               // once a frame
  void Wait(int maxMillis);  // until some transfer has news, or maxMillis passed
  int activeCount() const { return int(active_.size() + local_.size()); }

 private:
  friend class WebRequest;
  WebClient();
  void Start(const std::shared_ptr<WebRequest>& request);
  void Abort(WebRequest& request);
  void Complete(WebRequest& request, int curlCode);
  void ReadLocal(WebRequest& request);

  void* multi_ = nullptr;                            // CURLM*
  std::vector<std::shared_ptr<WebRequest>> active_;  // transfers on the wire
  std::vector<std::shared_ptr<WebRequest>> local_;   // files and cache hits, served next Poll
};

}  // namespace engine::net
