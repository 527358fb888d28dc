#pragma once
// Small builders the resource update screens share: full-screen backdrops, labels, buttons.

#include <string>

#include "engine/core/Math.h"

namespace velmora {
class SceneObject;
class Text;
class Button;
class Image;
class World;
class Transform;
}  // namespace velmora

namespace Velmora::ResourceUpdateUI {

/// A full-screen object with a tinted backdrop that catches every touch below it.
velmora::SceneObject* Screen(velmora::World& world, velmora::Transform& parent, const std::string& name, float alpha);
velmora::Text* Label(velmora::SceneObject& parent, const std::string& name, velmora::Vector2 position,
                     velmora::Vector2 size, float fontSize);
velmora::Button* MakeButton(velmora::SceneObject& parent, const std::string& name, velmora::Vector2 position,
                            velmora::Text** label);
/// The text of `key` in the current language, or `key` itself.
std::string Text(const std::string& key);

}  // namespace Velmora::ResourceUpdateUI
