// Module: the web client of one world
//
// Owns every running request of one world and its host's transfers
// (libcurl's multi handle on the desktop, the browser's fetch in the page);
// a per-world service, so each App has its own and a new App starts fresh.
// Poll() moves transfers along without blocking, finishes local reads and
// cache hits, and marks finished requests done. In a world run by an App,
// the client adds Poll() as a Content-phase frame hook itself; elsewhere
// (the implicit world of a plain thread) the caller polls. Wait() lets a
// headless tool sleep until something happens instead of spinning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
class App;
}

namespace engine::net {

class WebRequest;

class WebClient : public engine::WorldService {
 public:
  static WebClient& Current();  // the current world's client, made on first use
  WebClient();
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  void Poll();               // once a frame
  void Wait(int maxMillis);  // until some transfer has news, or maxMillis passed
  int activeCount() const { return int(active_.size() + local_.size()); }

 private:
  friend class WebRequest;
  // Shared by the hosts (WebClient.cpp)
  void Start(const std::shared_ptr<WebRequest>& request);
  void ReadLocal(WebRequest& request);
  // A transfer ended: caches a body, drops a failed one, marks it done.
  void Finished(WebRequest& request, std::string error);
  static std::string TooLargeError(const WebRequest& request);

  // The host's transfers (WebClientCurl.cpp, WebClientBrowser.cpp)
  bool StartTransfer(const std::shared_ptr<WebRequest>& request);  // false: could not start
  void PollTransfers();  // moves transfers along; Finished() for those that ended
  void Abort(WebRequest& request);
  void Complete(WebRequest& request, int curlCode);
  static void FreeHeaders(WebRequest& request);
  static size_t OnBody(char* data, size_t size, size_t count, void* request);

  void* multi_ = nullptr;  // CURLM*, made at the first transfer
  const struct CurlLibrary* curl_ = nullptr;
  engine::App* app_ = nullptr;  // whose frame hook polls us
  uint64_t hook_ = 0;
  std::vector<std::shared_ptr<WebRequest>> active_;  // transfers on the wire
  std::vector<std::shared_ptr<WebRequest>> local_;   // files and cache hits, served next Poll
};

}  // namespace engine::net
