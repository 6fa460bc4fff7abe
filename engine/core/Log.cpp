#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex g_sinkMutex;
std::FILE* g_file = nullptr;
thread_local bool t_echo = true;
thread_local LogCapture* t_capture = nullptr;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

}  // namespace

void LogAt(LogLevel level, std::string_view text) {
  for (LogCapture* c = t_capture; c; c = c->outer_) {
    c->lines_.push_back({level, std::string(text)});
  }
  if (!t_echo && !g_file) return;
  std::lock_guard lock(g_sinkMutex);
  if (t_echo) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  }
  if (g_file) {
    std::fprintf(g_file, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    std::fflush(g_file);
  }
}

void Log(std::string_view text) { LogAt(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

bool OpenLogFile(const std::string& path) {
  std::lock_guard lock(g_sinkMutex);
  if (g_file) std::fclose(g_file);
  g_file = std::fopen(path.c_str(), "a");
  return g_file != nullptr;
}

void CloseLogFile() {
  std::lock_guard lock(g_sinkMutex);
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void SetLogEcho(bool echoToStderr) { t_echo = echoToStderr; }
bool LogEcho() { return t_echo; }

LogCapture::LogCapture() : outer_(t_capture) { t_capture = this; }

LogCapture::~LogCapture() {
  // Captures are scoped, so the innermost is always the one going away.
  t_capture = outer_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_) {
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_) {
    if (l.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
