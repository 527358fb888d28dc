// The form framework's own costs, without drawing: moving a popup with many nested canvases
// to a new depth, and a popup's whole round trip through the form manager (open on the next
// frame, initialise, fade in, close at once).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/UIComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameEntry.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/UGuiGroupHelper.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/framework/UIFormSupport.h"

using namespace Velmora;

namespace {

class BenchPopup : public BasePopup {};

// Builds the form both benchmarks use: a root canvas at order 5 and nested ones at 5 + i, so eight
// of them take orders 5 to 12. The override flag gives each nested canvas an order of its own. The
// form logic goes on last, once the whole canvas tree stands.
vengine::UIFormLogic* BuildPopup(vengine::World& world, vengine::Transform& parent, int canvases) {
  vengine::SceneObject* o = world.CreateObject("Popup", &parent);
  o->AddComponent<vengine::RectTransform>();
  o->AddComponent<vengine::Canvas>()->sortingOrder = 5;
  for (int i = 0; i < canvases; ++i) {
    vengine::SceneObject* c = world.CreateObject("Nested", &o->transform());
    c->AddComponent<vengine::RectTransform>();
    auto* canvas = c->AddComponent<vengine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 5 + i;
    c->AddComponent<vengine::Image>();
  }
  return o->AddComponent<BenchPopup>();
}

void BM_DepthShift(benchmark::State& state) {
  vengine::Log::SetEnabled(false);
  vengine::World world;
  vengine::SceneObject* root = world.CreateObject("Root");
  auto* popup = static_cast<BenchPopup*>(BuildPopup(world, root->transform(), static_cast<int>(state.range(0))));
  // No form manager runs here, so the form is initialised by hand, once and outside the timed
  // loop.
  popup->OnInit({});
  int depth = 1;
  for (auto _ : state) {
    popup->OnDepthChanged(2000, depth);
    // Steps through 1, 2, 3, 4, 5 and back to 1 (5 % 5 + 1), so two calls in a row never pass the
    // same depth.
    depth = depth % 5 + 1;
    benchmark::DoNotOptimize(popup->Depth());
  }
  state.SetLabel(std::to_string(state.range(0)) + " nested canvases");
}
BENCHMARK(BM_DepthShift)->Arg(4)->Arg(32);

void BM_PopupRoundTrip(benchmark::State& state) {
  vengine::Log::SetEnabled(false);
  vengine::World world;
  vengine::SceneObject* root = world.CreateObject("Velmora");
  auto* ui = root->AddComponent<vengine::UIComponent>();
  ui->AddUIGroup("Popup", 2000);
  UGuiGroupHelper::AttachToGroups(*ui);
  GameEntry::UI = ui;
  // Registered before the loop, so that only opening, ticking and closing are timed. Each form
  // built here carries eight nested canvases.
  UIExtension::RegisterForm("Popup/BenchPopup", [](vengine::World& w, vengine::Transform& parent, std::string&) {
    return BuildPopup(w, parent, 8);
  });
  for (auto _ : state) {
    UIExtension::OpenPopup(*ui, "BenchPopup", {});
    world.Tick(1.0f / 60);  // opens
    UIExtension::ClosePopup(*ui, "BenchPopup");
    world.Tick(1.0f / 60);  // released
  }
  // The component belongs to the local world, which is destroyed on return; the global pointer
  // must not outlive it.
  GameEntry::UI = nullptr;
}
BENCHMARK(BM_PopupRoundTrip);

}  // namespace
