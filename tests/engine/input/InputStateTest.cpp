/*
 * Feeds hand-built SDL events into the input state and the platform layer, then reads back
 * touches, keys, text, gamepads and window state. BeginFrame is the frame boundary: it turns
 * one-frame edges such as Began or key-down into held states and drops ended touches, so the tests
 * call it between events meant for different frames. The platform tests go one layer up, where
 * HandleEvent delivers an event at once and PumpEvents takes what waits in SDL's queue and also
 * moves gamepad buttons on to the next frame.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "support/ScratchDir.h"

using namespace vengine;

namespace {

// Makes an 800 by 600 platform without a display. Callers check the pointer before using it.
std::unique_ptr<Platform> Headless() {
  PlatformConfig c;
  c.headless = true;
  c.width = 800;
  c.height = 600;
  return Platform::Create(c);
}

// SDL_Event is a union, so just the member that belongs to the type is filled. The device id stays
// 0, which marks an ordinary mouse and not one synthesised from touch.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// The modifier state stays 0, so a key made here counts as pressed without Alt or Shift unless the
// test sets it afterwards.
SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

}  // namespace

// Walks one press through Began, Stationary, Moved and Ended, with a BeginFrame between the
// frames.
TEST(InputStateTest, MouseIsTouchZeroThroughItsPhases) {
  InputState in;
  in.BeginFrame();
  in.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  // From (100, 50) to (130, 40) the delta is (30, -10): y keeps SDL's downward direction and is
  // not flipped.
  in.HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 40));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(30, -10));
  in.BeginFrame();
  in.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 130, 40));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  // An ended touch stays readable for the rest of its frame, so the release can be seen; the next
  // frame removes it.
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  // Press and release within one frame: both records survive, in order.
  in.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  in.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 12, 10));
  ASSERT_EQ(in.pointerRecords().size(), 2u);
  EXPECT_EQ(in.pointerRecords()[0].kind, PointerRecord::Kind::Down);
  EXPECT_EQ(in.pointerRecords()[1].kind, PointerRecord::Kind::Up);

  // Mouse events SDL synthesises from touches are ignored (the finger events carry them).
  in.BeginFrame();
  SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  // Accepting this event as well would make one finger count as two touches.
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  in.HandleEvent(synthetic);
  EXPECT_EQ(in.touchCount(), 0);
}

// SDL reports finger positions as fractions of the window, so the drawable size must be set before
// the events: 0.5 of 1000 by 500 gives (500, 250). The large SDL ids are mapped to the input
// state's own ids.
TEST(InputStateTest, FingersGetStableIdsAndPixelPositions) {
  InputState in;
  in.SetDrawableSize({1000, 500});
  in.BeginFrame();
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 900;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.5f;
  in.HandleEvent(f);
  // The event struct is reused, so the second finger keeps y at 0.5. Its later motion to x 0.2
  // therefore lands at (200, 250).
  f.tfinger.fingerId = 901;
  f.tfinger.x = 0.1f;
  in.HandleEvent(f);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).position, Vector2(500, 250));
  const int second = in.GetTouch(1).fingerId;
  EXPECT_NE(second, in.GetTouch(0).fingerId);
  EXPECT_GE(second, 1);  // 0 is the mouse
  in.BeginFrame();
  f.type = SDL_FINGERMOTION;
  f.tfinger.x = 0.2f;
  in.HandleEvent(f);
  EXPECT_EQ(in.FindTouch(second)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.FindTouch(second)->position, Vector2(200, 250));
}

TEST(InputStateTest, KeysHaveDownHeldUpAndRepeatsOnlyAsPresses) {
  InputState in;
  in.BeginFrame();
  in.HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT, false, SDL_SCANCODE_RIGHT));
  EXPECT_TRUE(in.GetKeyDown(SDLK_RIGHT));
  EXPECT_TRUE(in.GetScancodeDown(SDL_SCANCODE_RIGHT));
  in.BeginFrame();
  in.HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT, true, SDL_SCANCODE_RIGHT));
  EXPECT_FALSE(in.GetKeyDown(SDLK_RIGHT));
  EXPECT_TRUE(in.GetKey(SDLK_RIGHT));
  // One entry, although two key-downs were sent: BeginFrame emptied the list and the repeat added
  // its own. A repeat is thus a press in this list but not a new key-down edge.
  EXPECT_EQ(in.keyPresses().size(), 1u);
  in.BeginFrame();
  in.HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT, false, SDL_SCANCODE_RIGHT));
  EXPECT_TRUE(in.GetScancodeUp(SDL_SCANCODE_RIGHT));
  EXPECT_TRUE(in.GetKeyUp(SDLK_RIGHT));
  EXPECT_FALSE(in.GetKey(SDLK_RIGHT));
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // SDL carries typed text as UTF-8 in a fixed array inside the event, so it is copied with a
  // bound. This character takes three bytes.
  SDL_strlcpy(t.text.text, "油", sizeof(t.text.text));
  in.HandleEvent(t);
  EXPECT_EQ(in.textInput(), "油");
}

TEST(PlatformTest, FocusLossReleasesHeldInputAndNotifiesSubscribers) {
  auto p = Headless();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->headless());
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
  EXPECT_EQ(p->drawableSize(), Vector2(800, 600));
  // The callbacks capture these by reference, so they are declared outside the block and outlive
  // the connections.
  int lost = 0, background = 0, quit = 0;
  {
    AppEventConnection a = p->Subscribe(AppEvent::FocusLost, [&] { ++lost; });
    AppEventConnection b = p->Subscribe(AppEvent::WillEnterBackground, [&] { ++background; });
    AppEventConnection c = p->Subscribe(AppEvent::QuitRequested, [&] { ++quit; });
    p->input().BeginFrame();
    p->HandleEvent(Key(SDL_KEYDOWN, SDLK_d));
    p->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_TRUE(p->input().GetKey(SDLK_d));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The key-up and button-up may go to another window once focus is lost, so held input is
    // released here. The touch ends as Canceled, not Ended, so it cannot be taken for a completed
    // tap.
    p->HandleEvent(focus);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(p->input().GetKey(SDLK_d));  // no pedal stays stuck down
    EXPECT_FALSE(p->input().GetMouseButton(0));
    EXPECT_EQ(p->input().GetTouch(0).phase, TouchPhase::Canceled);

    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    // SDL copies the event into its queue, and nothing happens until PumpEvents takes it out.
    SDL_PushEvent(&bg);  // through the real queue
    p->PumpEvents();
    EXPECT_EQ(background, 1);
    EXPECT_TRUE(p->inBackground());

    SDL_Event q{};
    q.type = SDL_QUIT;
    p->HandleEvent(q);
    // A repeated quit leaves the request standing but does not notify subscribers again.
    p->HandleEvent(q);
    EXPECT_EQ(quit, 1);  // once
    EXPECT_TRUE(p->quitRequested());
  }
  // Connections went out of scope: nothing is called any more.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  p->HandleEvent(focus);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(p->events().SubscriberCount(AppEvent::FocusLost), 0);
}

TEST(PlatformTest, VirtualGamepadHotPlugButtonsAndAxes) {
  auto p = Headless();
  ASSERT_TRUE(p);
  // Some SDL builds or systems lack this subsystem; the test is then skipped, not failed.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller subsystem";
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // The buttons and axes set below are numbered by the controller enums, so the device needs as
  // many of each as the enums define.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  p->PumpEvents();
  ASSERT_EQ(p->input().gamepadCount(), 1);
  const Gamepad* pad = p->input().GetGamepad(0);
  // Looked up by instance id, which stays with a connected device, whereas a device index can
  // shift as others come and go.
  SDL_Joystick* js = SDL_JoystickFromInstanceID(pad->instanceId());
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // Sets the virtual device's state, which the pad shows after the next pump. 32767 is the top of
  // SDL's axis range and maps to 1.0.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  p->PumpEvents();
  EXPECT_TRUE(pad->GetButtonDown(SDL_CONTROLLER_BUTTON_A));
  EXPECT_NEAR(pad->GetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1.0f, 1e-3);
  p->PumpEvents();
  EXPECT_TRUE(pad->GetButton(SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(pad->GetButtonDown(SDL_CONTROLLER_BUTTON_A));
  // Detaching takes the device index from the attach call, not the instance id. The pad and
  // joystick pointers are not used past this point.
  SDL_JoystickDetachVirtual(device);
  p->PumpEvents();
  EXPECT_EQ(p->input().gamepadCount(), 0);
}

TEST(PlatformTest, WindowedModeTogglesDesktopFullscreenWithF11AndAltEnter) {
  // A window on the dummy driver: the windowed path, without a display.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Headless mode is not asked for, so a window is created. The driver variable is set before that
  // because SDL reads it when video starts.
  PlatformConfig c;
  c.width = 640;
  c.height = 360;
  auto p = Platform::Create(c);
  ASSERT_TRUE(p);
  ASSERT_NE(p->window(), nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(p->window()) & SDL_WINDOW_RESIZABLE);
  EXPECT_FALSE(p->fullscreen());
  p->input().BeginFrame();
  p->HandleEvent(Key(SDL_KEYDOWN, SDLK_F11));
  EXPECT_TRUE(p->fullscreen());
  EXPECT_FALSE(p->input().GetKeyDown(SDLK_F11));  // the toggle is not a game key
  // Alt is what separates the toggle from the plain Enter sent next, which must reach the game as
  // a key.
  SDL_Event altEnter = Key(SDL_KEYDOWN, SDLK_RETURN);
  altEnter.key.keysym.mod = KMOD_LALT;
  p->HandleEvent(altEnter);
  EXPECT_FALSE(p->fullscreen());
  p->HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN));  // plain Enter is a key press
  EXPECT_FALSE(p->fullscreen());
  EXPECT_TRUE(p->input().GetKeyDown(SDLK_RETURN));
  // A frame still draws and saves in this mode.
  p->renderer().Clear(Color::White());
  const test::ScratchDir scratch("velmora-windowed");
  EXPECT_TRUE(p->SaveScreenshot((scratch / "shot.png").string()));
}
