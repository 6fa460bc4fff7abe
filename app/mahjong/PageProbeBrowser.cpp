// What the page's own script may ask the game, in the browser build only:
// the browser check (tests/web/check.mjs) finds where to tap with it, and
// then taps with real touch events. Read-only: it changes nothing.
//
//   Module.ccall('mahjong_probe', 'string', ['string'], ['state'])
//     {"screen":"GamePlay","takesTaps":true,"pair":[x1,y1,x2,y2],"display":[w,h],
//      "referenceScale":s,   (pixels per canvas unit of the 1080-wide layout)
//      "music":t}            (seconds into the music track; negative: none plays)
//   ... ['text:Play']  {"at":[x,y]} or {"error":"..."}
//   ... ['level:5001'] the level list's button of that level, the same way
//   ... ['shows:Loading*'] {"shows":true} as the driver's expect-text
// Positions are the display's pixels (the canvas's backing store).
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Display.h"
#include "engine/ui/ScriptDriver.h"
#include "game/menus/MenuCommands.h"
#include "game/menus/PlayCommands.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* mahjong_probe(const char* query) {
  static std::string answer;
  const std::string q = query ? query : "";
  nlohmann::json out = nlohmann::json::object();
  if (q == "state") {
    out["screen"] = game_scene::CurrentScreen();
    const bool takes = game_scene::BoardTakesTaps();
    out["takesTaps"] = takes;
    int first = 0, second = 0;
    engine::Vec2 a, b;
    std::string error;
    if (takes && game_scene::PairToPlay(first, second) &&
        game_scene::TileScreenPosition(first, a, error) &&
        game_scene::TileScreenPosition(second, b, error))
      out["pair"] = {a.x, a.y, b.x, b.y};
    else
      out["pair"] = nullptr;
    if (engine::Display* d = engine::Display::Get()) out["display"] = {d->width(), d->height()};
    out["referenceScale"] = engine::script::ReferenceScale();
    out["music"] = engine::Audio::MusicPosition();
  } else if (q.rfind("text:", 0) == 0) {
    engine::Vec2 at;
    std::string error;
    if (engine::script::LocateText(q.substr(5), at, error))
      out["at"] = {at.x, at.y};
    else
      out["error"] = error;
  } else if (q.rfind("shows:", 0) == 0) {
    out["shows"] = engine::script::TextShowing(q.substr(6));
  } else if (q.rfind("level:", 0) == 0) {
    engine::Vec2 at;
    std::string error;
    if (game_scene::LevelScreenPosition(std::atoi(q.c_str() + 6), at, error))
      out["at"] = {at.x, at.y};
    else
      out["error"] = error;
  } else {
    out["error"] = "unknown query: " + q;
  }
  answer = out.dump();
  return answer.c_str();
}
