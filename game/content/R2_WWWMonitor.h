// Content layer: the scene component a debug view of web transfers hangs on
// (WWWInfo records, see R2_Log.h). It has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class R2_WWWMonitor : public engine::Component {};
