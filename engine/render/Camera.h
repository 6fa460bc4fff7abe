// Module: the orthographic camera
//
// A Camera component looks down the z axis at its object's position and
// shows `orthographicSize` world units above and below its centre (the
// half-height); the width follows the display's aspect. It maps world units
// to display pixels (origin top-left, y down) and back. Cameras draw in
// ascending `depth`; each clears to its background colour first unless told
// not to. Camera::main() is the first enabled camera named "Main Camera",
// or else the first enabled camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Display;

class Camera : public Component {
 public:
  static Camera* main();
  static const std::vector<Camera*>& allCameras();  // enabled ones, in enabling order

  // Projection
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  float aspect() const;          // display width / height
  float pixelsPerUnit() const;   // display pixels per world unit

  // Clearing and order
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  bool clearBackground() const { return clear_; }
  void SetClearBackground(bool clear) { clear_ = clear; }
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }

  // Mapping (z of the result: the camera's own z)
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  Color background_{0.1f, 0.1f, 0.12f, 1};
  bool clear_ = true;
  int depth_ = 0;
};

}  // namespace engine
