#pragma once
// The localisation table as a service: texts of the current language by "UI/..." key.

#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/Localization.h"

namespace vengine {

class LocalizationComponent : public FrameworkComponent, public Localization {};

}  // namespace vengine
