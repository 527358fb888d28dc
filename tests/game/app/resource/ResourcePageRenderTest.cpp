// The resource update message drawn offscreen through the UI toolkit, checked the way a player
// would see it: the buttons are there and answer clicks.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <unistd.h>

#include "engine/framework/UIComponent.h"
#include "engine/ui/UITestSupport.h"
#include "game/ui/ResourceUpdateMessage.h"

using namespace Velmora;

namespace {

struct Screen {
  vengine::test::UIWorld ui;
  vengine::UIComponent* forms = nullptr;

  Screen() {
    if (!ui.platform) return;
    vengine::SceneObject* canvas = ui.Canvas("Canvas", 0);
    forms = canvas->AddComponent<vengine::UIComponent>();
    forms->AddUIGroup("Popup", 2000);
    forms->GetUIGroup("Popup")->Root()->AddComponent<vengine::RectTransform>()->SetStretch();
  }
  template <typename T>
  T* Open(const char* assetName, std::any userData = {}) {
    const int serial = forms->OpenUIForm(assetName, "Popup", 0, false, std::move(userData));
    for (int i = 0; i < 30; ++i) ui.Frame();  // past the fade-in
    vengine::UIForm* form = forms->GetUIForm(serial);
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
  }
  /// RGB of one pixel of the last frame (through a saved PNG, as a screenshot would be).
  SDL_Color Pixel(int x, int y) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora-" + std::to_string(::getpid()) + "-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
    EXPECT_TRUE(ui.platform->SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(s);
    return c;
  }
};

bool Yellowish(SDL_Color c) { return c.r > 200 && c.g > 140 && c.b < 120; }

}  // namespace

TEST(ResourcePageRenderTest, MessageButtonsAnswerClicks) {
  ResourceUpdateMessage::Register();
  Screen screen;
  ASSERT_TRUE(screen.ui.platform);
  int retried = 0, quit = 0;
  ResourceMessageVo vo;
  vo.messageKey = "UI/Resource/CheckVersionFailed";
  vo.onConfirm = [&] { ++retried; };
  vo.onQuit = [&] { ++quit; };
  auto* message = screen.Open<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName, std::make_shared<ResourceMessageVo>(vo));
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(Yellowish(screen.Pixel(960 - 220, 540 + 150 - 45)));  // the Retry button's face
  screen.ui.Click({960 + 220, 540 + 150});                           // Quit (y down on screen)
  EXPECT_EQ(quit, 1);
  screen.ui.Click({960 - 220, 540 + 150});                           // Retry closes the message
  EXPECT_EQ(retried, 1);
  for (int i = 0; i < 3; ++i) screen.ui.Frame();
  EXPECT_FALSE(screen.forms->HasUIForm(ResourceUpdateMessage::AssetName));
}
