#include "game/content/Resource2Config.h"

#include "game/content/Resources2.h"

void Resource2Config::Awake() {
  // Paths set on the component win; otherwise the settings name the server.
  if (!Config.urlConfig) Config.urlConfig = R2_URLConfig::FromSettings();
  if (Resources2* api = Resources2::Api()) api->SetConfig(Config, true);
}
