/*
 * Declares a form that is created by the static Build and then driven through OnInit, OnOpen and
 * OnClose. Build fills the raw widget pointers with objects placed under the view's own root, so
 * the view does not delete them itself. The accessors only hand out these widgets and the current
 * index; changes go through the public actions, which the buttons and the carousel call as well.
 */
#pragma once
// The menu between runs: the vehicle carousel, the part-upgrade slots of the centred vehicle,
// the selected map's block and the start, map, settings and questionnaire buttons. The start
// is reported to the main-menu procedure that opened the view (its user data).

#include <array>
#include <vector>

#include "engine/framework/EventBus.h"
#include "game/ui/framework/BaseView.h"

namespace vengine {
class Button;
class Image;
class ParticleSystem;
class ScrollSnap;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class GuideCircleAnimation;
class ProcedureMain;
class VehicleItem;
struct VehicleInfo;
class VehiclePartItem;

class MainView : public BaseView {
 public:
  // Both keys work as flags by being present in the settings; the stored value is not read.
  static constexpr const char* FirstClickStart = "first_click_start";
  static constexpr const char* FirstShowQuestionnaire = "first_show_questionnaire";
  // Sizes _partItemList and the row that Build lays out. A vehicle with more parts than this has
  // the extra ones logged and left out.
  static constexpr int PartSlotCount = 6;

  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void StartGame();
  void OpenSetting();
  void OpenMap();
  void OpenQuestionnaire();
  void OnPanelCentered(int centered, int previous);

  vengine::Button* StartButton() const { return _btnStart; }
  vengine::Button* MapButton() const { return _btnMap; }
  vengine::Button* SettingButton() const { return _btnSetting; }
  vengine::SceneObject* QuestionnaireButton() const { return _btnQuestionnaire; }
  vengine::ScrollSnap* Carousel() const { return _snap; }
  const std::vector<VehicleItem*>& Items() const { return _itemList; }
  const std::array<VehiclePartItem*, PartSlotCount>& PartItems() const { return _partItemList; }
  int CurrentSelectIndex() const { return _currentSelectIndex; }
  const vengine::Text* MapNameText() const { return _txtMapName; }
  bool StartCircleShown() const;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 private:
  vengine::Routine NextFrame();
  void RefreshMap();
  void RefreshStartCircle();
  void InitParts(VehicleItem* item, VehicleInfo* vehicle);

  vengine::Button* _btnStart = nullptr;
  vengine::Button* _btnMap = nullptr;
  vengine::Button* _btnSetting = nullptr;
  vengine::SceneObject* _btnQuestionnaire = nullptr;
  vengine::ScrollSnap* _snap = nullptr;
  vengine::SceneObject* _nextArrow = nullptr;
  vengine::SceneObject* _preArrow = nullptr;
  std::array<VehiclePartItem*, PartSlotCount> _partItemList{};
  vengine::Text* _txtMapName = nullptr;
  vengine::Image* _mapIcon = nullptr;
  vengine::Text* _txtMaxDistance = nullptr;
  vengine::Text* _txtNextLevelDistance = nullptr;
  vengine::Text* _txtGold = nullptr;
  GuideCircleAnimation* _guideCircleAnimation = nullptr;
  // Holds the panels in the order of GetAllVehicles, so an index here is also the carousel's panel
  // index.
  std::vector<VehicleItem*> _itemList;
  // Taken from the user data in OnOpen and not owned; while it is null, StartGame starts no run.
  ProcedureMain* _procedureMain = nullptr;
  int _currentSelectIndex = 0;
  // False from an opening until the first valid centring, which is therefore not reported as a
  // change of vehicle.
  bool _isOpenedView = false;
  vengine::Subscription _guideCompleted;
  vengine::Subscription _upgraded;
  vengine::Subscription _gold;
  vengine::Subscription _centered;
};

}  // namespace Velmora
