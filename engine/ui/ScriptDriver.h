// Module: the scripted driver
//
// Reads one command a line and drives a running App with it, the way a
// player would: injected taps and keys, time passing, pictures taken,
// expectations checked. Blank lines and lines starting with '#' are
// skipped; arguments are words or "quoted text" (\" inside quotes).
//
//   wait S            run frames for S seconds of the App's clock
//   frames N          run N frames
//   tap X Y           tap at canvas reference units from the top-left
//                     (0..1080 across and 1920 down on a 9:16 screen; a
//                     wider screen's canvas is 1440 high, see Canvas.h)
//   tap "TEXT"        tap the button (or text) showing TEXT
//   key NAME          press and release a key (escape = back); two keys
//                     joined by + are pressed together (key ctrl+z)
//   type "TEXT"       type text, as the keyboard's text input does (type "?")
//   right-click X Y   click the secondary mouse button at a canvas point
//   back              the device back key (as `key escape`)
//   swipe X1 Y1 X2 Y2 [S]  drag a finger from one canvas point to another
//                     over S seconds (default 0.3), a move every frame
//   pause-app         the application goes to the background
//   resume-app        and comes back
//   screenshot FILE   save the frame as PNG
//   log-contains "T"  some line logged since the start contains T
//   expect-text "T"   a visible text element shows T (a trailing * matches
//                     a prefix: "Loading 9*")
//
// The first failing command stops the run with "FILE:LINE: why" on stderr
// and a non-zero exit code. Game code adds commands of its own
// (`tap-tile ID`, `expect-screen NAME`) with RegisterCommand.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::script {

struct Context {
  App& app;
  std::vector<std::string> args;  // after the command's name
  const LogCapture& log;          // every line since the script started
  std::string error;              // set by a failing command
};

// Answers false (with ctx.error) when the command fails.
using Command = std::function<bool(Context& ctx)>;

// Registering commands (names are unique; a second registration replaces
// the first)
void RegisterCommand(const std::string& name, Command command);
bool HasCommand(const std::string& name);

// Helpers for commands
float ReferenceScale();  // screen pixels per canvas reference unit
bool TapCanvasPoint(App& app, float x, float y);  // reference units from the top-left
bool TapText(App& app, const std::string& text, std::string& error);
// A visible text element shows PATTERN (as expect-text: a trailing * matches a prefix).
bool TextShowing(const std::string& pattern);
// Where the button (or text) showing TEXT lies on screen, in pixels.
bool LocateText(const std::string& text, Vec2& screen, std::string& error);
bool SwipeCanvas(App& app, Vec2 from, Vec2 to, float seconds);  // reference units, top-left
bool ParseFloat(const std::string& s, float& out);  // finite, nothing else on the word
bool ParseInt(const std::string& s, long& out);     // false past long's range too
// A number in [min, max]; false with the error naming the word and the
// range ("not a number: x", "x is out of range (0 to 3600)").
bool ParseFloatIn(const std::string& s, double min, double max, float& out, std::string& error);
bool ParseIntIn(const std::string& s, long min, long max, long& out, std::string& error);

// Bounds of the waits: a script that means "for ever" is a mistake, and a
// wait that long would keep a test machine busy for good.
constexpr long kMaxFrames = 10'000'000;   // about 46 h of frames at 60 a second
constexpr double kMaxWaitSeconds = 3600;  // one hour of the App's clock

class Driver {
 public:
  Driver();
  bool LoadFile(const std::filesystem::path& file, std::string& error);
  void LoadText(std::string text, std::string sourceName = "script");
  // Runs every command; 0 when all passed, 1 at the first failure.
  int Run(App& app);
  const std::string& lastError() const { return lastError_; }

 private:
  std::string text_, source_;
  std::string lastError_;
  std::unique_ptr<LogCapture> capture_;
};

// Reading a script
// Splits a line into words and quoted texts; false on an unclosed quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out);

// One command of a script: its line number in the file and its words.
struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};
// The commands of a whole script, blank lines and comments left out. False
// at the first line that cannot be read, with its number and why.
bool ReadScript(const std::string& text, std::vector<ScriptLine>& lines, int& failedLine,
                std::string& error);

}  // namespace engine::script
