/*
 * Builds a full-screen progress page and shows the values its caller pushes in. The registered
 * builder creates the title, the track with its fill and the progress label, and stores the
 * pointers that the other methods use. Opening sets only the title, so the bar and the label keep
 * their last values until the next SetProgress.
 */
#include "game/ui/ResourceUpdatePage.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ResourceUpdateUI.h"

namespace Velmora {

void ResourceUpdatePage::Register() {
  velmora::UIComponent::RegisterFormBuilder(
      AssetName, [](velmora::World& world, velmora::Transform& parent, std::string&) -> velmora::UIFormLogic* {
        velmora::SceneObject* root = ResourceUpdateUI::Screen(world, parent, "ResourceUpdatePage", 1.0f);
        auto* page = root->AddComponent<ResourceUpdatePage>();
        page->_title = ResourceUpdateUI::Label(*root, "Title", {0, 120}, {1400, 100}, 56);
        velmora::SceneObject* track = world.CreateObject("Track", &root->transform());
        track->AddComponent<velmora::RectTransform>()->SetAnchored({0.5f, 0.5f}, {0, 0}, {1200, 40});
        track->AddComponent<velmora::Image>()->color = velmora::Color{1, 1, 1, 0.2f};
        velmora::SceneObject* fill = world.CreateObject("Fill", &track->transform());
        // The fill always spans the whole track; fillAmount alone decides how much of it is drawn,
        // so 0.25 shows 300 of the 1200 units.
        fill->AddComponent<velmora::RectTransform>()->SetStretch();
        page->_bar = fill->AddComponent<velmora::Image>();
        page->_bar->type = velmora::ImageType::Filled;
        page->_bar->fillMethod = velmora::FillMethod::Horizontal;
        page->_bar->fillAmount = 0.0f;
        page->_bar->color = velmora::Color{0.98f, 0.72f, 0.18f, 1.0f};
        page->_label = ResourceUpdateUI::Label(*root, "Progress", {0, -90}, {1400, 80}, 40);
        return page;
      });
}

const std::string& ResourceUpdatePage::TitleText() const {
  // The static string gives the returned reference something that outlives the call when there is
  // no title.
  static const std::string empty;
  return _title ? _title->text : empty;
}

void ResourceUpdatePage::OnOpen(const std::any&) {
  if (_title) _title->text = ResourceUpdateUI::Text("UI/Resource/Updating");
}

void ResourceUpdatePage::SetProgress(float fraction, std::string text) {
  // Clamped before it is stored, so for 1.2 both Progress() and the bar give 1.
  _progress = std::clamp(fraction, 0.0f, 1.0f);
  _progressText = std::move(text);
  if (_bar) _bar->fillAmount = _progress;
  if (_label) _label->text = _progressText;
}

}  // namespace Velmora
