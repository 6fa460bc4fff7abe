#include "engine/ui/ScriptDriver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"

namespace engine::script {
namespace {

std::mutex gMutex;
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

bool Need(Context& c, size_t n, const char* usage) {
  if (c.args.size() == n) return true;
  c.error = std::string("usage: ") + usage;
  return false;
}

bool FindTextShowing(const std::string& pattern, std::vector<std::string>& shown);

void RegisterBuiltins() {
  auto& m = Commands();
  m["wait"] = [](Context& c) {
    float s;
    if (!Need(c, 1, "wait SECONDS")) return false;
    if (!ParseFloatIn(c.args[0], 0, kMaxWaitSeconds, s, c.error)) return false;
    c.app.RunFor(s);
    return true;
  };
  m["frames"] = [](Context& c) {
    long n;
    if (!Need(c, 1, "frames N")) return false;
    if (!ParseIntIn(c.args[0], 0, kMaxFrames, n, c.error)) return false;
    c.app.RunFrames(n);
    return true;
  };
  m["tap"] = [](Context& c) {
    if (c.args.size() == 2) {
      float x, y;
      if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y))
        return c.error = "not a canvas point: " + c.args[0] + " " + c.args[1], false;
      return TapCanvasPoint(c.app, x, y);
    }
    if (c.args.size() == 1) return TapText(c.app, c.args[0], c.error);
    c.error = "usage: tap X Y | tap \"TEXT\"";
    return false;
  };
  m["key"] = [](Context& c) {
    if (!Need(c, 1, "key NAME")) return false;
    // "ctrl+z": the keys go down together, in the order written.
    std::vector<Key> chord;
    std::string_view rest = c.args[0];
    while (true) {
      const size_t plus = rest.find('+');
      Key k = KeyFromName(rest.substr(0, plus));
      if (k == Key::Unknown) return c.error = "unknown key: " + c.args[0], false;
      chord.push_back(k);
      if (plus == std::string_view::npos) break;
      rest.remove_prefix(plus + 1);
    }
    if (chord.size() == 1) Input::InjectKey(chord[0]);
    else if (chord.size() == 2) Input::InjectChord({chord[0], chord[1]});
    else return c.error = "a chord of two keys at most: " + c.args[0], false;
    c.app.RunFrames(2);
    return true;
  };
  m["type"] = [](Context& c) {
    if (!Need(c, 1, "type \"TEXT\"")) return false;
    Input::InjectText(c.args[0]);
    c.app.RunFrames(1);
    return true;
  };
  m["right-click"] = [](Context& c) {
    float x, y;
    if (!Need(c, 2, "right-click X Y")) return false;
    if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y))
      return c.error = "not a canvas point: " + c.args[0] + " " + c.args[1], false;
    const float s = ReferenceScale();
    Input::InjectSecondaryClick({x * s, y * s});
    c.app.RunFrames(2);
    return true;
  };
  m["back"] = [](Context& c) {
    if (!Need(c, 0, "back")) return false;
    Input::InjectKey(Key::Escape);
    c.app.RunFrames(2);
    return true;
  };
  m["swipe"] = [](Context& c) {
    float p[4], seconds = 0.3f;
    if (c.args.size() != 4 && c.args.size() != 5)
      return c.error = "usage: swipe X1 Y1 X2 Y2 [SECONDS]", false;
    for (int i = 0; i < 4; ++i)
      if (!ParseFloat(c.args[size_t(i)], p[i]))
        return c.error = "not a canvas point: " + c.args[size_t(i)], false;
    if (c.args.size() == 5 && !ParseFloatIn(c.args[4], 0.01, 60, seconds, c.error)) return false;
    return SwipeCanvas(c.app, {p[0], p[1]}, {p[2], p[3]}, seconds);
  };
  m["pause-app"] = [](Context& c) {
    if (!Need(c, 0, "pause-app")) return false;
    c.app.SetPaused(true);
    c.app.RunFrames(1);
    return true;
  };
  m["resume-app"] = [](Context& c) {
    if (!Need(c, 0, "resume-app")) return false;
    c.app.SetPaused(false);
    c.app.RunFrames(1);
    return true;
  };
  m["screenshot"] = [](Context& c) {
    if (!Need(c, 1, "screenshot FILE")) return false;
    Display* d = Display::Get();
    if (!d) return c.error = "no display to take a picture of", false;
    if (!d->SaveScreenshot(c.args[0])) return c.error = "cannot write " + c.args[0], false;
    Log("Screenshot: " + c.args[0]);
    return true;
  };
  m["expect-text"] = [](Context& c) {
    if (!Need(c, 1, "expect-text \"TEXT\"")) return false;
    std::vector<std::string> shown;
    if (FindTextShowing(c.args[0], shown)) return true;
    c.error = "no visible text shows \"" + c.args[0] + "\"";
    if (!shown.empty()) {
      c.error += "; shown:";
      for (size_t i = 0; i < shown.size() && i < 12; ++i) c.error += " \"" + shown[i] + "\"";
    }
    return false;
  };
  m["log-contains"] = [](Context& c) {
    if (!Need(c, 1, "log-contains \"TEXT\"")) return false;
    if (!c.log.Contains(c.args[0])) return c.error = "no log line contains \"" + c.args[0] + "\"", false;
    return true;
  };
}

void EnsureBuiltins() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::lock_guard lock(gMutex);
    RegisterBuiltins();
  });
}

// A visible text element showing `pattern` ("Loading 95%", or a prefix
// with a trailing "*"); `shown` collects the visible texts for the error.
bool FindTextShowing(const std::string& pattern, std::vector<std::string>& shown) {
  const bool prefix = !pattern.empty() && pattern.back() == '*';
  const std::string want = prefix ? pattern.substr(0, pattern.size() - 1) : pattern;
  for (ui::Canvas* canvas : ui::Canvas::all()) {
    GameObject* root = canvas->gameObject();
    if (!root->activeInHierarchy()) continue;
    for (auto* t : root->GetComponentsInChildren<ui::Text>()) {
      if (!t->enabled() || t->color().a <= 0 || t->text().empty()) continue;
      if (prefix ? t->text().rfind(want, 0) == 0 : t->text() == want) return true;
      shown.push_back(t->text());
    }
  }
  return false;
}

// Depth-first search of the canvases for a control or text showing `text`,
// top-most canvas first.
GameObject* FindShowing(const std::string& text) {
  const auto& cs = ui::Canvas::all();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    GameObject* root = (*it)->gameObject();
    if (!root->activeInHierarchy()) continue;
    for (auto* b : root->GetComponentsInChildren<ui::Button>())
      if (b->label() == text && b->IsInteractable()) return b->gameObject();
    for (auto* t : root->GetComponentsInChildren<ui::Text>())
      if (t->text() == text) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

void RegisterCommand(const std::string& name, Command command) {
  EnsureBuiltins();
  std::lock_guard lock(gMutex);
  Commands()[name] = std::move(command);
}

bool HasCommand(const std::string& name) {
  EnsureBuiltins();
  std::lock_guard lock(gMutex);
  return Commands().count(name) > 0;
}

namespace {
enum class Number { Ok, NotANumber, OutOfRange };

// strtod and strtol skip leading blanks and read "inf" and "nan"; a
// script's number is digits (and a sign, point, exponent) and nothing else.
Number ReadDouble(const std::string& s, double& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return Number::NotANumber;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || std::isnan(out)) return Number::NotANumber;
  return errno == ERANGE || std::isinf(out) ? Number::OutOfRange : Number::Ok;
}

Number ReadLong(const std::string& s, long& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return Number::NotANumber;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0') return Number::NotANumber;
  return errno == ERANGE ? Number::OutOfRange : Number::Ok;
}

template <class T>
std::string RangeText(T min, T max) {
  std::ostringstream out;
  out << " is out of range (" << min << " to " << max << ")";
  return out.str();
}
}  // namespace

bool ParseFloat(const std::string& s, float& out) {
  double d = 0;
  if (ReadDouble(s, d) != Number::Ok || std::fabs(d) > std::numeric_limits<float>::max())
    return false;
  out = float(d);
  return true;
}

bool ParseInt(const std::string& s, long& out) {
  return ReadLong(s, out) == Number::Ok;
}

bool ParseFloatIn(const std::string& s, double min, double max, float& out, std::string& error) {
  double d = 0;
  const Number n = ReadDouble(s, d);
  if (n == Number::NotANumber) return error = "not a number: " + s, false;
  if (n == Number::OutOfRange || d < min || d > max) return error = s + RangeText(min, max), false;
  out = float(d);
  return true;
}

bool ParseIntIn(const std::string& s, long min, long max, long& out, std::string& error) {
  long v = 0;
  const Number n = ReadLong(s, v);
  if (n == Number::NotANumber) return error = "not a whole number: " + s, false;
  if (n == Number::OutOfRange || v < min || v > max) return error = s + RangeText(min, max), false;
  out = v;
  return true;
}

float ReferenceScale() {
  const auto& cs = ui::Canvas::all();
  if (!cs.empty()) return cs.back()->scaleFactor();
  Display* d = Display::Get();
  return d ? float(d->width()) / 1080.0f : 1.0f;
}

bool TapCanvasPoint(App& app, float x, float y) {
  float s = ReferenceScale();
  Input::InjectTap({x * s, y * s});
  app.RunFrames(2);  // the press, then the release
  return true;
}

bool SwipeCanvas(App& app, Vec2 from, Vec2 to, float seconds) {
  const float s = ReferenceScale();
  // A finger's drag: down, one move a frame along the line, up at the end.
  const double step = app.manualClock() ? app.fixedStep() : 1.0 / 60.0;
  const int moves = std::max(2, int(std::lround(seconds / std::max(step, 1e-3))));
  Input::InjectPointer({PointerEvent::Type::Down, {from.x * s, from.y * s}, 0});
  app.RunFrames(1);
  for (int i = 1; i <= moves; ++i) {
    const float k = float(i) / float(moves);
    const Vec2 at{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
    Input::InjectPointer({PointerEvent::Type::Move, {at.x * s, at.y * s}, 0});
    app.RunFrames(1);
  }
  Input::InjectPointer({PointerEvent::Type::Up, {to.x * s, to.y * s}, 0});
  app.RunFrames(1);
  return true;
}

bool LocateText(const std::string& text, Vec2& screen, std::string& error) {
  GameObject* go = FindShowing(text);
  if (!go) {
    error = "nothing on screen shows \"" + text + "\"";
    return false;
  }
  auto* canvas = go->GetComponentInParent<ui::Canvas>();
  ui::ApplyLayouts();  // a headless run may not have drawn since a list scrolled
  ui::Rect r = ui::RectOf(go)->canvasRect();
  screen = canvas->CanvasToScreen(r.center());
  return true;
}

bool TextShowing(const std::string& pattern) {
  std::vector<std::string> shown;
  return FindTextShowing(pattern, shown);
}

bool TapText(App& app, const std::string& text, std::string& error) {
  Vec2 p;
  if (!LocateText(text, p, error)) return false;
  Input::InjectTap(p);
  app.RunFrames(2);
  return true;
}

bool Tokenize(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) word += line[i++];
        else if (ch == '"') {
          closed = true;
          break;
        } else word += ch;
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

Driver::Driver() : capture_(std::make_unique<LogCapture>()) { EnsureBuiltins(); }

bool Driver::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!platform::ReadFile(file, text)) {
    error = "cannot read script " + file.string();
    return false;
  }
  LoadText(std::move(text), file.string());
  return true;
}

void Driver::LoadText(std::string text, std::string sourceName) {
  text_ = std::move(text);
  source_ = std::move(sourceName);
}

bool ReadScript(const std::string& text, std::vector<ScriptLine>& lines, int& failedLine,
                std::string& error) {
  lines.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ScriptLine read{number, {}};
    if (!Tokenize(line, read.words)) {
      failedLine = number;
      error = "unclosed quote";
      return false;
    }
    if (read.words.empty() || read.words[0][0] == '#') continue;
    lines.push_back(std::move(read));
  }
  return true;
}

int Driver::Run(App& app) {
  int number = 0;
  auto fail = [&](const std::string& why) {
    lastError_ = source_ + ":" + std::to_string(number) + ": " + why;
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    LogError(lastError_);
    return 1;
  };
  // The whole script is read first: a line that cannot be read stops it
  // before any command has run.
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ReadScript(text_, lines, number, error)) return fail(error);
  for (const ScriptLine& line : lines) {
    number = line.number;
    const std::vector<std::string>& words = line.words;
    Command cmd;
    {
      std::lock_guard lock(gMutex);
      auto it = Commands().find(words[0]);
      if (it == Commands().end()) return fail("unknown command \"" + words[0] + "\"");
      cmd = it->second;
    }
    Context ctx{app, {words.begin() + 1, words.end()}, *capture_, {}};
    if (!cmd(ctx)) return fail(words[0] + ": " + (ctx.error.empty() ? "failed" : ctx.error));
    if (app.quitRequested()) break;
  }
  return 0;
}

}  // namespace engine::script
