#pragma once
// The menu between runs: the vehicle carousel, the part-upgrade slots of the centred vehicle,
// the selected map's block and the start, map, settings and questionnaire buttons. The start
// is reported to the main-menu procedure that opened the view (its user data).

#include <array>
#include <vector>

#include "engine/framework/EventBus.h"
#include "game/ui/framework/BaseView.h"

namespace velmora {
class Button;
class Image;
class ParticleSystem;
class ScrollSnap;
class SceneObject;
class Text;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class GuideCircleAnimation;
class ProcedureMain;
class VehicleItem;
struct VehicleInfo;
class VehiclePartItem;

class MainView : public BaseView {
 public:
  static constexpr const char* FirstClickStart = "first_click_start";
  static constexpr const char* FirstShowQuestionnaire = "first_show_questionnaire";
  static constexpr int PartSlotCount = 6;

  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  void StartGame();
  void OpenSetting();
  void OpenMap();
  void OpenQuestionnaire();
  void OnPanelCentered(int centered, int previous);

  velmora::Button* StartButton() const { return _btnStart; }
  velmora::Button* MapButton() const { return _btnMap; }
  velmora::Button* SettingButton() const { return _btnSetting; }
  velmora::SceneObject* QuestionnaireButton() const { return _btnQuestionnaire; }
  velmora::ScrollSnap* Carousel() const { return _snap; }
  const std::vector<VehicleItem*>& Items() const { return _itemList; }
  const std::array<VehiclePartItem*, PartSlotCount>& PartItems() const { return _partItemList; }
  int CurrentSelectIndex() const { return _currentSelectIndex; }
  const velmora::Text* MapNameText() const { return _txtMapName; }
  bool StartCircleShown() const;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 private:
  velmora::Routine NextFrame();
  void RefreshMap();
  void RefreshStartCircle();
  void InitParts(VehicleItem* item, VehicleInfo* vehicle);

  velmora::Button* _btnStart = nullptr;
  velmora::Button* _btnMap = nullptr;
  velmora::Button* _btnSetting = nullptr;
  velmora::SceneObject* _btnQuestionnaire = nullptr;
  velmora::ScrollSnap* _snap = nullptr;
  velmora::SceneObject* _nextArrow = nullptr;
  velmora::SceneObject* _preArrow = nullptr;
  std::array<VehiclePartItem*, PartSlotCount> _partItemList{};
  velmora::Text* _txtMapName = nullptr;
  velmora::Image* _mapIcon = nullptr;
  velmora::Text* _txtMaxDistance = nullptr;
  velmora::Text* _txtNextLevelDistance = nullptr;
  velmora::Text* _txtGold = nullptr;
  GuideCircleAnimation* _guideCircleAnimation = nullptr;
  std::vector<VehicleItem*> _itemList;
  ProcedureMain* _procedureMain = nullptr;
  int _currentSelectIndex = 0;
  bool _isOpenedView = false;
  velmora::Subscription _guideCompleted;
  velmora::Subscription _upgraded;
  velmora::Subscription _gold;
  velmora::Subscription _centered;
};

}  // namespace Velmora
