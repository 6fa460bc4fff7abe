// Module: diagnostic log
//
// Plain lines, warnings and errors with the game's fixed texts. Every line
// goes to stderr (unless echo is off for this thread) and to the log file in
// the persistent data folder once one is opened. Tests capture the lines of
// their own thread with LogCapture and check that a fixed text was logged.
//
// Threads: capture and echo settings are per thread, like every other piece
// of a running world's state; the file and stderr are shared behind a lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Writing
void Log(std::string_view text);         // a plain line
void LogWarning(std::string_view text);  // a warning
void LogError(std::string_view text);    // an error
void LogAt(LogLevel level, std::string_view text);

// Where lines go
bool OpenLogFile(const std::string& path);  // appends; false if it cannot be opened
void CloseLogFile();
void SetLogEcho(bool echoToStderr);  // this thread only; tools running batches turn it off
bool LogEcho();

// Captures every line logged on this thread while it lives. Captures nest:
// the innermost sees the lines, and so does every outer one.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;  // some line contains text
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;  // lines that contain text
  void Clear() { lines_.clear(); }

 private:
  friend void LogAt(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* outer_;
};

}  // namespace engine
