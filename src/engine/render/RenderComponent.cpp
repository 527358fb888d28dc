/*
 * Keeps the shared list of live render components, joined on construction and left on destruction,
 * and numbers them as they are created so that later sorting can break ties.
 */
#include "engine/render/RenderComponent.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vengine {

RenderComponent::RenderComponent() : _creation(s_nextCreation++) { s_all.push_back(this); }

RenderComponent::~RenderComponent() { s_all.erase(std::remove(s_all.begin(), s_all.end(), this), s_all.end()); }

void RenderComponent::SetSortingLayer(std::string_view name) {
  const int index = SortingLayers::IndexOf(name);
  if (index < 0) {
    Log::Warningf("RenderComponent: unknown sorting layer '{}'", name);
    return;
  }
  _sortingLayer = index;
}

}  // namespace vengine
