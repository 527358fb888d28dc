#include "game/native/ZorbitToolboxSDKAndroid.h"

#include "engine/core/Log.h"

namespace Velmora {

const JavaValue& ZorbitToolboxSDKAndroid::currentActivity() {
  static const JavaValue activity = AndroidBridge::Current().GetStatic(PlayerClass, "currentActivity");
  return activity;
}

JavaValue ZorbitToolboxSDKAndroid::Call(const char* method, std::vector<JavaValue> extra) {
  std::vector<JavaValue> args;
  args.reserve(extra.size() + 1);
  args.push_back(currentActivity());
  for (auto& e : extra) args.push_back(std::move(e));
  return AndroidBridge::Current().CallStatic(ToolboxClass, method, args);
}

void ZorbitToolboxSDKAndroid::vibrateHeavy() { Call("vibrateHeavy"); }
void ZorbitToolboxSDKAndroid::vibrateMedium() { Call("vibrateMedium"); }
void ZorbitToolboxSDKAndroid::vibrateLight() { Call("vibrateLight"); }

void ZorbitToolboxSDKAndroid::shareWithText(const std::string& text) {
  velmora::Log::Info("[ZorbitToolboxAndroid] shareWithText, text:" + text);
  Call("shareWithText", {text});
}

void ZorbitToolboxSDKAndroid::shareWithUrl(const std::string& url) {
  velmora::Log::Info("[ZorbitToolboxAndroid] shareWithUrl, url:" + url);
  Call("shareWithUrl", {url});
}

void ZorbitToolboxSDKAndroid::shareWithImage(const std::string& imagePath) {
  velmora::Log::Info("[ZorbitToolboxAndroid] shareWithImage, imagePath:" + imagePath);
  velmora::Log::Info("[ZorbitToolboxAndroid] shareWithImage: Currently, this function is not supported.");
}

void ZorbitToolboxSDKAndroid::shareWithTitleAndUrl(const std::string& title, const std::string& url) {
  velmora::Log::Info("[ZorbitToolboxAndroid] shareWithTitleAndUrl, title:" + title + ", url:" + url);
  Call("shareWithTitleAndUrl", {title, url});
}

std::optional<std::string> ZorbitToolboxSDKAndroid::getPackageName() { return Call("getPackageName").ToText(); }
std::optional<std::string> ZorbitToolboxSDKAndroid::getAppVersionName() { return Call("getAppVersionName").ToText(); }
std::optional<std::string> ZorbitToolboxSDKAndroid::getAppVersionCode() { return Call("getAppVersionCode").ToText(); }

}  // namespace Velmora
