#include "game/content/Resource2Config.h"

#include "game/content/Resources2.h"

void Resource2Config::Awake() {
  if (Resources2* api = Resources2::Api()) api->SetConfig(Config, true);
}
