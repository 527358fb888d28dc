/*
 * Create builds a root that carries the component and a Body child that holds the caption, the gap
 * text and the flag. Update then polls the ghost controller and switches the body, never the root,
 * according to whether there is a gap to show.
 */
#include "game/ui/game/GhostGapLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/run/GhostController.h"
#include "game/run/GhostRenderer.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

GhostGapLabel* GhostGapLabel::Create(vengine::SceneObject* parent, vengine::Vector2 anchor, vengine::Vector2 position) {
  using namespace vengine;
  // The flag image below names a ghost sprite, so the art is defined first.
  if (Renderer* renderer = UIExtension::Renderer()) GhostRenderer::DefineArt(renderer->sprites());
  SceneObject* root = UIFactory::CreateRect(parent, "GhostGap", anchor, position, {420, 120});
  auto* label = root->AddComponent<GhostGapLabel>();
  label->_body = UIFactory::CreateRect(root, "Body", {0.5f, 0.5f}, {0, 0}, {420, 120});
  label->_caption = UIFactory::CreateText(label->_body, "Caption", MenuUi::Text(CaptionKey), 30, {0.5f, 1}, {0, 0},
                                          {420, 40}, TextLook::Label);
  label->_gap = UIFactory::CreateText(label->_body, "Gap", "", 54, {0.5f, 0}, {0, 0}, {300, 72}, TextLook::Title);
  label->_flag = UIFactory::CreateImage(label->_body, "Flag", GhostRenderer::FlagSprite, {0.5f, 0}, {-150, 0}, {44, 72});
  label->_flag->raycastTarget = false;
  label->_flag->sceneObject().SetActive(false);
  label->_body->SetActive(false);
  return label;
}

bool GhostGapLabel::Shown() const { return _body && _body->activeSelf(); }

void GhostGapLabel::Update() {
  GhostController* ghost = GhostController::Instance();
  const std::optional<float> gap = ghost ? ghost->Gap() : std::nullopt;
  // This comes before the early return so that a ghost that goes away also hides the body.
  if (_body->activeSelf() != gap.has_value()) _body->SetActive(gap.has_value());
  if (!gap) return;
  const std::string metres = GhostController::GapText(*gap);
  // Gaps that format to the same string cost no text rewrite.
  if (metres != _shownMetres) {
    _shownMetres = metres;
    _gap->text = MenuUi::Format(GapKey, metres);
    // The colour rests on the leading character: "+12" is green, and a text without a plus is
    // orange.
    _gap->color = metres[0] == '+' ? vengine::Hex(0x7CFC5A) : vengine::Hex(0xFFA040);
  }
  const bool passed = ghost->PassedGhostEnd();
  if (_flag->sceneObject().activeSelf() != passed) _flag->sceneObject().SetActive(passed);
}

}  // namespace Velmora
