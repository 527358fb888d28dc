#pragma once
// A button that greys everything below it while disabled: its texts and their outlines take
// the grey colours, its pictures the grey material. Enabled again, it restores the colours it
// remembered when it was created, no material on the pictures and the target's own material.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/widgets/UIMaterial.h"

namespace velmora {
class Image;
class Text;
}  // namespace velmora

namespace Velmora {

class GrayableButton : public velmora::Button {
 public:
  UIMaterial m_GrayMaterial = UIMaterial::Grey;
  velmora::Color m_TextGrayColor{0.5f, 0.5f, 0.5f, 1.0f};
  velmora::Color m_OutlineGrayColor{0.5f, 0.5f, 0.5f, 1.0f};

  bool isGrey() const { return _grey; }

 protected:
  void Awake() override;
  void OnStateChanged(velmora::SelectionState state) override;

 private:
  void Gray();
  void UnGray();

  std::vector<velmora::Ref<velmora::Image>> m_Images;
  std::vector<velmora::Ref<velmora::Text>> m_Texts;
  std::vector<velmora::Ref<velmora::Text>> textOutlines;  // per text: itself when it draws an outline
  std::vector<velmora::Color> sourceOutlineColors;
  std::vector<velmora::Color> sourceTextColors;
  UIMaterial sourceMaterial = UIMaterial::Default;
  bool _grey = false;
};

}  // namespace Velmora
