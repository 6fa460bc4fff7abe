// mahjong-tools serve: a static HTTP server for a content folder, for
// development and tests. Production content is plain static files; any web
// server or CDN serves it the same way.
#include <httplib.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/platform/Platform.h"

namespace {
namespace fs = std::filesystem;

const char* kUsage =
    "usage: mahjong-tools serve DIR [--port P] [--host 127.0.0.1] [--quiet]\n"
    "\n"
    "Serves the files under DIR over HTTP (GET and HEAD) on 127.0.0.1:8080 by\n"
    "default. Paths that lead outside DIR (\"..\", links pointing elsewhere)\n"
    "answer 404, paths with control characters 400. --port 0 picks a free port;\n"
    "a port another server holds is an error. Prints \"serving DIR at http://HOST:PORT/\" once "
    "listening;\n"
    "runs until interrupted. Each request is logged to stderr unless --quiet.\n";

// Idle connections and stalled request headers give their worker back after
// this long, and the pool has room for many of them at once: a handful of
// silent clients must not hold up everyone else.
constexpr time_t kIdleSeconds = 2;
constexpr size_t kWorkers = 64;

// "%00" would cut the file name short where the system reads it, and no
// file of ours has control characters in its name.
bool HasControlCharacter(const std::string& path) {
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

httplib::Server* g_server = nullptr;

void OnSignal(int) {
  if (g_server) g_server->stop();
}

int Run(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"port", "host"}, {"quiet"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  const auto port = args.Int("port", 0, 65535);
  if (!args.ok()) return tools::UsageError("serve", args.error());
  if (args.positional().size() != 1) return tools::UsageError("serve", "needs one folder DIR");
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(args.positional()[0]), ec);
  if (ec || !fs::is_directory(root))
    return tools::UsageError("serve", "not a folder: " + args.positional()[0]);
  const std::string host = args.Value("host").value_or("127.0.0.1");
  if (host.empty()) return tools::UsageError("serve", "--host needs an address");
  const bool quiet = args.Flag("quiet");

  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server.set_keep_alive_timeout(kIdleSeconds);
  server.set_read_timeout(kIdleSeconds, 0);
  // The library's default also sets SO_REUSEPORT, which lets a second server
  // bind the same port and take half the requests. SO_REUSEADDR alone only
  // allows a restart over connections still closing.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (!HasControlCharacter(req.path)) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 400;
    res.set_content("Bad Request", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    const fs::path file = root / fs::path(req.path).relative_path();
    std::string body;
    std::error_code e;
    // IsInside resolves "..", and links, before comparing.
    if (!engine::platform::IsInside(root, file) || !fs::is_regular_file(file, e) ||
        !engine::platform::ReadFile(file, body)) {
      res.status = 404;
      res.set_content("Not Found", "text/plain");
      return;
    }
    res.set_content(body, "application/octet-stream");
  });
  if (!quiet) {
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::fprintf(stderr, "%d %s %s\n", res.status, req.method.c_str(), req.target.c_str());
    });
  }
  const int want = port ? int(*port) : 8080;
  errno = 0;
  const int bound =
      want == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, want) ? want : -1);
  if (bound < 0) {
    const int why = errno;
    if (why == EADDRINUSE)
      std::fprintf(stderr, "mahjong-tools serve: port %d is taken on %s\n", want, host.c_str());
    else
      std::fprintf(stderr, "mahjong-tools serve: cannot listen on %s port %d%s%s\n", host.c_str(),
                   want, why ? ": " : "", why ? std::strerror(why) : "");
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("serving %s at http://%s:%d/\n", root.c_str(), host.c_str(), bound);
  std::fflush(stdout);
  server.listen_after_bind();
  g_server = nullptr;
  return 0;
}

}  // namespace

MAHJONG_TOOL("serve", "serve a content folder over HTTP", Run);
