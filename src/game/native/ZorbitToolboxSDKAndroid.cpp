/*
 * Forwards toolbox operations to Java static methods through whichever bridge is current at each
 * call. `Call` puts the activity ahead of the operation's own arguments, and the getters turn its
 * answer into optional text with `Text`.
 */
#include "game/native/ZorbitToolboxSDKAndroid.h"

#include "engine/core/Log.h"

namespace Velmora {

const AndroidValue& ZorbitToolboxSDKAndroid::currentActivity() {
  // The static keeps the first answer for the whole process. A bridge installed later still
  // receives that activity, so install the bridge before the first toolbox call.
  static const AndroidValue activity = AndroidBridge::Current()->GetStatic(PlayerClass, "currentActivity");
  return activity;
}

AndroidValue ZorbitToolboxSDKAndroid::Call(const char* method, AndroidArgs extra) {
  AndroidArgs args;
  args.reserve(extra.size() + 1);
  // `shareWithUrl(url)` therefore reaches Java as (activity, url).
  args.push_back(currentActivity());
  for (auto& e : extra) args.push_back(std::move(e));
  return AndroidBridge::Current()->CallStatic(ToolboxClass, method, args);
}

std::optional<std::string> ZorbitToolboxSDKAndroid::Text(const AndroidValue& value) {
  // Keeps null apart from an empty string, which is returned as text; a numeric answer such as 12
  // becomes "12".
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  return AndroidValueToString(value);
}

void ZorbitToolboxSDKAndroid::vibrateHeavy() { Call("vibrateHeavy"); }
void ZorbitToolboxSDKAndroid::vibrateMedium() { Call("vibrateMedium"); }
void ZorbitToolboxSDKAndroid::vibrateLight() { Call("vibrateLight"); }

void ZorbitToolboxSDKAndroid::shareWithText(const std::string& text) {
  vengine::Log::Info("[ZorbitToolboxAndroid] shareWithText, text:" + text);
  Call("shareWithText", {AndroidValue(text)});
}

void ZorbitToolboxSDKAndroid::shareWithUrl(const std::string& url) {
  vengine::Log::Info("[ZorbitToolboxAndroid] shareWithUrl, url:" + url);
  Call("shareWithUrl", {AndroidValue(url)});
}

void ZorbitToolboxSDKAndroid::shareWithImage(const std::string& imagePath) {
  vengine::Log::Info("[ZorbitToolboxAndroid] shareWithImage, imagePath:" + imagePath);
  vengine::Log::Info("[ZorbitToolboxAndroid] shareWithImage: Currently, this function is not supported.");
}

void ZorbitToolboxSDKAndroid::shareWithTitleAndUrl(const std::string& title, const std::string& url) {
  vengine::Log::Info("[ZorbitToolboxAndroid] shareWithTitleAndUrl, title:" + title + ", url:" + url);
  Call("shareWithTitleAndUrl", {AndroidValue(title), AndroidValue(url)});
}

// With a desktop bridge and no fake for the toolbox class, these three getters return nullopt.
std::optional<std::string> ZorbitToolboxSDKAndroid::getPackageName() { return Text(Call("getPackageName")); }
std::optional<std::string> ZorbitToolboxSDKAndroid::getAppVersionName() { return Text(Call("getAppVersionName")); }
std::optional<std::string> ZorbitToolboxSDKAndroid::getAppVersionCode() { return Text(Call("getAppVersionCode")); }

}  // namespace Velmora
