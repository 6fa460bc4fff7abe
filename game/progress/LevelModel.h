// One level's best result in the player file.
#pragma once

#include "game/progress/ObjectId.h"

struct LevelModel {
  int MapId = 0;
  float Time = -1.0f;  // best (lowest) finishing time in seconds; -1 = none yet
  int Star = 0;        // best star count, 0 to 3

  // Finishing time of the latest result merged in this run; never saved.
  float OldTimePlayed = 0.0f;

  int Id() const { return MapId; }

  template <class V>
  void Fields(V& v) {
    v("MapId", MapId);
    v("Time", Time);
    v("Star", Star);
  }
};

static_assert(IObjectID<LevelModel>);
