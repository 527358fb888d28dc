#pragma once
// Sits on the tutorial overlay's hole and hands every press, release and click it receives on
// to the controls underneath, as if the finger had touched the middle of the hole: each object
// the UI ray hits there (in hit order, all of them, the hole itself left out) gets the same kind
// of event. The matching callback runs after that.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace vengine {
class RectTransform;
}

namespace Velmora {

class MaskEventPass : public vengine::Component,
                      public vengine::IPointerDownHandler,
                      public vengine::IPointerUpHandler,
                      public vengine::IPointerClickHandler {
 public:
  std::function<void()> OnClicked;
  std::function<void()> OnDown;
  std::function<void()> OnUp;
  /// The hole's own rectangle; its middle is where the touch is passed on.
  vengine::RectTransform* rtf = nullptr;

  void OnPointerDown(vengine::PointerEventData& e) override;
  void OnPointerUp(vengine::PointerEventData& e) override;
  void OnPointerClick(vengine::PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  /// Moves the event to the hole's middle and runs `handle` on every other object hit there.
  template <typename Handler, typename Call>
  void Pass(vengine::PointerEventData& e, Call call);
  static void Run(const std::function<void()>& callback);
};

}  // namespace Velmora
