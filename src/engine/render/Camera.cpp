/*
 * Keeps a shared list of enabled cameras, picks the one that world drawing goes through, and
 * converts between world units and screen pixels around a camera's centre.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vengine {

void Camera::OnEnable() { s_cameras.push_back(this); }

void Camera::OnDisable() { s_cameras.erase(std::remove(s_cameras.begin(), s_cameras.end(), this), s_cameras.end()); }

Camera* Camera::Main() {
  World* world = World::Current();
  // The first usable untagged camera is only remembered, since a tagged one may still follow in
  // the list.
  Camera* fallback = nullptr;
  for (Camera* c : s_cameras) {
    if (&c->world() != world || !c->isActiveAndEnabled()) continue;
    if (c->sceneObject().CompareTag("MainCamera")) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

Vector2 Camera::center() const { return transform().position().XY(); }

Vector2 Camera::WorldToScreen(Vector2 world) const {
  const float ppu = pixelsPerUnit();
  const Vector2 c = center();
  // With the default 1920x1080 viewport and size 5, ppu is 108, so a point one unit right of and
  // above the centre lands at (1068, 432).
  return {(world.x - c.x) * ppu + _viewport.x * 0.5f, _viewport.y * 0.5f - (world.y - c.y) * ppu};
}

Vector2 Camera::ScreenToWorld(Vector2 screen) const {
  const float ppu = pixelsPerUnit();
  const Vector2 c = center();
  return {(screen.x - _viewport.x * 0.5f) / ppu + c.x, (_viewport.y * 0.5f - screen.y) / ppu + c.y};
}

RectF Camera::ViewRect() const {
  const float h = orthographicSize * 2.0f;
  const float w = h * aspect();
  const Vector2 c = center();
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace vengine
