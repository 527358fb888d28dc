#pragma once
// Small builders the resource update screens share: full-screen backdrops, labels, buttons.

#include <string>

#include "engine/core/Math.h"

namespace vengine {
class SceneObject;
class Text;
class Button;
class Image;
class World;
class Transform;
}  // namespace vengine

namespace Velmora::ResourceUpdateUI {

/// A full-screen object with a tinted backdrop that catches every touch below it.
vengine::SceneObject* Screen(vengine::World& world, vengine::Transform& parent, const std::string& name, float alpha);
vengine::Text* Label(vengine::SceneObject& parent, const std::string& name, vengine::Vector2 position,
                     vengine::Vector2 size, float fontSize);
vengine::Button* MakeButton(vengine::SceneObject& parent, const std::string& name, vengine::Vector2 position,
                            vengine::Text** label);
/// The text of `key` in the current language, or `key` itself.
std::string Text(const std::string& key);

}  // namespace Velmora::ResourceUpdateUI
