#pragma once
// The page shown while resource files download: a title, a bar and the progress text that the
// update procedure hands it ("3/10, 1.50 MB/6.00 MB, 25%, 512 Bytes/s").

#include <string>

#include "engine/framework/UIComponent.h"

namespace velmora {
class Image;
class Text;
}  // namespace velmora

namespace Velmora {

class ResourceUpdatePage : public velmora::UIFormLogic {
 public:
  static constexpr const char* AssetName = "Common/ResourceUpdatePage";
  static void Register();

  /// @param fraction 0..1 of the bytes to download
  void SetProgress(float fraction, std::string text);
  float Progress() const { return _progress; }
  const std::string& ProgressText() const { return _progressText; }
  const std::string& TitleText() const;

  void OnOpen(const std::any& userData) override;

 private:
  float _progress = 0.0f;
  std::string _progressText;
  velmora::Image* _bar = nullptr;
  velmora::Text* _label = nullptr;
  velmora::Text* _title = nullptr;
};

}  // namespace Velmora
