// The normalised scroll position that brings a list item into view, for both scroll helpers.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/ScrollRect.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/widgets/UIUtil.h"

using namespace Velmora;
using vengine::RectTransform;
using vengine::SceneObject;

namespace {

// A 400-unit viewport over a list of 10 items of 100 units with 20 units between them.
struct List {
  // The list holds its own world, so each case starts from a fresh layout, and `view` and
  // `content` stay valid as long as the List does.
  vengine::World world;
  ScrollRect* view = nullptr;
  RectTransform* content = nullptr;

  explicit List(bool vertical) {
    SceneObject* root = world.CreateObject("Scroll");
    root->AddComponent<RectTransform>();
    view = root->AddComponent<ScrollRect>();
    view->vertical = vertical;
    // Exactly one axis is switched on here. The error cases further down change these flags
    // afterwards to get both or neither.
    view->horizontal = !vertical;
    SceneObject* viewport = world.CreateObject("Viewport", &root->transform());
    viewport->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {}, {400, 400});
    SceneObject* c = world.CreateObject("Content", &viewport->transform());
    content = c->AddComponent<RectTransform>();
    for (int i = 0; i < 10; ++i) {
      world.CreateObject("Item", &c->transform())->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {}, {100, 100});
    }
    if (vertical) {
      auto* layout = c->AddComponent<VerticalLayoutGroup>();
      layout->spacing = 20;
      // Arrange is called by hand because no frame is ticked before the tests read the content's
      // size. It places the items and sets the content's length to 1180.
      layout->Arrange();
    } else {
      auto* layout = c->AddComponent<HorizontalLayoutGroup>();
      layout->spacing = 20;
      layout->Arrange();
    }
    view->viewport = viewport->GetComponent<RectTransform>();
    view->content = content;
  }
};

// One call and its result: `offset` is in layout units along the axis, and `expected` is a
// normalised position between 0 and 1.
struct Case {
  bool vertical;
  int index;
  bool inverse;
  float offset;
  float expected;
};

}  // namespace

TEST(ScrollPositionTest, BringsTheItemIntoViewOnEitherAxis) {
  // Content length 10 x 100 + 9 x 20 = 1180, span 780; item 3 starts 360 in.
  const Case cases[] = {
      {true, 3, false, 0, 360.0f / 780},        {true, 3, true, 0, 1 - 360.0f / 780},
      {true, 3, false, 60, 300.0f / 780},       {true, 3, true, 60, 1 - 420.0f / 780},
      {false, 3, false, 60, 420.0f / 780},      {false, 3, true, 60, 1 - 300.0f / 780},
      {true, 9, false, 0, 1.0f},                {true, 0, false, 50, 0.0f},  // clamped
  };
  // The item start is 3 x (100 + 20) = 360 and the span 1180 - 400 = 780. On the vertical axis a
  // plain offset of 60 is subtracted, giving 300, and the inverse one is added, giving 420 before
  // the flip to 1 - x. The horizontal axis swaps these signs. Item 9 starts at 1080, beyond the
  // span, and clamps to 1; item 0 with offset 50 would be negative and clamps to 0.
  for (const Case& c : cases) {
    List list(c.vertical);
    // The factors 0 and 1 pick the content's width or height, so one check serves both axes.
    EXPECT_FLOAT_EQ(list.content->sizeDelta.x * (c.vertical ? 0 : 1) + list.content->sizeDelta.y * (c.vertical ? 1 : 0), 1180);
    EXPECT_NEAR(UIExtension::GetScrollViewNormalizedPosition(*list.view, c.index, c.inverse, c.offset), c.expected, 1e-5f)
        << "vertical " << c.vertical << " index " << c.index << " inverse " << c.inverse;
    // The two helpers are expected to agree on each case, clamping included.
    EXPECT_NEAR(UIUtil::GetScrollViewNormalizedPosition(*list.view, c.index, c.inverse, c.offset), c.expected, 1e-5f);
  }
  List horizontal(false);
  // This call applies the position rather than returning it, so the content itself moves: 360
  // units to the left for item 3.
  UIExtension::HorizontalPositionAt(*horizontal.view, 3, false, 0);
  EXPECT_NEAR(horizontal.view->horizontalNormalizedPosition(), 360.0f / 780, 1e-5f);
  EXPECT_NEAR(horizontal.content->anchoredPosition.x, -360.0f, 1e-3f);
}

// In each failure below the default depends on the inverse flag: 1 when it is true and 0 when it
// is false. The log capture starts after the setup, so it covers the calls being tested and not
// the preparation.
TEST(ScrollPositionTest, MissingPiecesLogTheirErrorAndGiveTheDefault) {
  {
    List list(true);
    // Clears the reference on the scroll view, while the viewport object itself stays in the
    // world.
    list.view->viewport.reset();
    vengine::ScopedLogCapture log;
    EXPECT_EQ(UIExtension::GetScrollViewNormalizedPosition(*list.view, 1, true, 0), 1.0f);
    EXPECT_EQ(UIUtil::GetScrollViewNormalizedPosition(*list.view, 1, false, 0), 0.0f);
    EXPECT_TRUE(log.Contains("ScrollView的Content或Viewport为空"));
  }
  {
    List list(true);
    // The children are copied first, because destroying one changes the list being walked.
    const std::vector<vengine::Transform*> items = list.content->transform().children();
    // Immediate destruction empties the content before the call below, with no tick needed.
    for (vengine::Transform* child : items) list.world.DestroyImmediate(&child->sceneObject());
    vengine::ScopedLogCapture log;
    EXPECT_EQ(UIExtension::GetScrollViewNormalizedPosition(*list.view, 1, false, 0), 0.0f);
    EXPECT_TRUE(log.Contains("Content下面没有物体或不是RectTransform"));
  }
  {
    List list(true);
    list.world.Destroy(list.content->sceneObject().GetComponent<VerticalLayoutGroup>());
    // The tick lets the requested removal of the layout group take effect before the helper looks
    // for it. The items stay, so this reaches the layout error and not the one for empty content.
    list.world.Tick(0.01f);
    vengine::ScopedLogCapture log;
    EXPECT_EQ(UIExtension::GetScrollViewNormalizedPosition(*list.view, 1, true, 0), 1.0f);
    EXPECT_TRUE(log.Contains("获取VerticalLayoutGroup失败"));
  }
  {
    List list(false);
    list.world.Destroy(list.content->sceneObject().GetComponent<HorizontalLayoutGroup>());
    list.world.Tick(0.01f);
    vengine::ScopedLogCapture log;
    EXPECT_EQ(UIUtil::GetScrollViewNormalizedPosition(*list.view, 1, false, 0), 0.0f);
    EXPECT_TRUE(log.Contains("获取HorizontalLayoutGroup失败"));
  }
  {
    List list(true);
    // Turns on the second axis as well. The helpers word this error differently, so each text is
    // checked after its own call.
    list.view->horizontal = true;
    vengine::ScopedLogCapture log;
    EXPECT_EQ(UIExtension::GetScrollViewNormalizedPosition(*list.view, 1, false, 0), 0.0f);
    EXPECT_TRUE(log.Contains("vertical和horizontal只能勾选一个"));
    EXPECT_EQ(UIUtil::GetScrollViewNormalizedPosition(*list.view, 1, true, 0), 1.0f);
    EXPECT_TRUE(log.Contains("暂时不考虑ScrollView的vertical、horizontal同时勾选的情况"));
  }
  {
    List list(true);
    // The horizontal flag is already off from the constructor, which leaves the view with no axis
    // at all.
    list.view->vertical = false;
    vengine::ScopedLogCapture log;
    EXPECT_EQ(UIExtension::GetScrollViewNormalizedPosition(*list.view, 1, true, 0), 1.0f);
    EXPECT_EQ(log.Count(vengine::LogLevel::Error), 0);  // no axis: the default, silently
  }
}
