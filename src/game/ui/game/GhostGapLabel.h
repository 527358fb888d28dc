#pragma once
// The HUD's race against the ghost: how far ahead ("+12 m", green) or behind ("−5 m", orange)
// of the ghost the player is at this moment of the run, under a small caption, with the ghost's
// flag beside it once the player has driven past the point where the ghost's run ended. Hidden
// when the run has no ghost (none stored, or ghosts switched off).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {
class Image;
class SceneObject;
class Text;
}  // namespace vengine

namespace Velmora {

class GhostGapLabel : public vengine::Component {
 public:
  static constexpr const char* CaptionKey = "UI/Ghost/Caption";
  /// "{0} m" / "{0}米": the signed metres and the unit.
  static constexpr const char* GapKey = "UI/Ghost/Gap";

  /// Builds the label under `parent` (anchor and position of its centre, reference pixels).
  static GhostGapLabel* Create(vengine::SceneObject* parent, vengine::Vector2 anchor, vengine::Vector2 position);

  vengine::Text* GapText() const { return _gap; }
  vengine::Image* Flag() const { return _flag; }
  /// Whether the label shows (there is a ghost to race).
  bool Shown() const;

 protected:
  void Update() override;

 private:
  vengine::SceneObject* _body = nullptr;
  vengine::Text* _caption = nullptr;
  vengine::Text* _gap = nullptr;
  vengine::Image* _flag = nullptr;
  std::string _shownMetres;  // what the gap text was last written from
};

}  // namespace Velmora
