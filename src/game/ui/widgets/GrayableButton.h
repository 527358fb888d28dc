#pragma once
// A button that greys everything below it while disabled: its texts and their outlines take
// the grey colours, its pictures the grey material. Enabled again, it restores the colours it
// remembered when it was created, no material on the pictures and the target's own material.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/widgets/UIMaterial.h"

namespace vengine {
class Image;
class Text;
}  // namespace vengine

namespace Velmora {

class GrayableButton : public vengine::Button {
 public:
  UIMaterial m_GrayMaterial = UIMaterial::Grey;
  vengine::Color m_TextGrayColor{0.5f, 0.5f, 0.5f, 1.0f};
  vengine::Color m_OutlineGrayColor{0.5f, 0.5f, 0.5f, 1.0f};

  bool isGrey() const { return _grey; }

 protected:
  void Awake() override;
  void OnStateChanged(vengine::SelectionState state) override;

 private:
  void Gray();
  void UnGray();

  std::vector<vengine::Ref<vengine::Image>> m_Images;
  std::vector<vengine::Ref<vengine::Text>> m_Texts;
  std::vector<vengine::Ref<vengine::Text>> textOutlines;  // per text: itself when it draws an outline
  std::vector<vengine::Color> sourceOutlineColors;
  std::vector<vengine::Color> sourceTextColors;
  UIMaterial sourceMaterial = UIMaterial::Default;
  bool _grey = false;
};

}  // namespace Velmora
