// One chapter's record in the player file.
#pragma once

#include "game/progress/ObjectId.h"

struct ChapterModel {
  int ChapterId = 0;
  bool isCompleted = false;  // stored, but nothing sets it
  int lastMapPlayed = 5;     // map id of the level last loaded in this chapter

  int Id() const { return ChapterId; }

  template <class V>
  void Fields(V& v) {
    v("ChapterId", ChapterId);
    v("isCompleted", isCompleted);
    v("lastMapPlayed", lastMapPlayed);
  }
};

static_assert(IObjectID<ChapterModel>);
