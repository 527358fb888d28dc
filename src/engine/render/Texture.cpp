/*
 * Owns one SDL texture and caches its size, which is 0 by 0 whenever no texture is held; moves
 * empty the source, so the handle is destroyed once.
 */
#include "engine/render/Texture.h"

#include <utility>

namespace vengine {

Texture::Texture(SDL_Texture* texture) : _texture(texture) {
  if (_texture) SDL_QueryTexture(_texture, nullptr, nullptr, &_width, &_height);
}

Texture::~Texture() { Reset(); }

Texture::Texture(Texture&& o) noexcept
    : _texture(std::exchange(o._texture, nullptr)), _width(std::exchange(o._width, 0)), _height(std::exchange(o._height, 0)) {}

Texture& Texture::operator=(Texture&& o) noexcept {
  // Without this check, self-assignment would destroy the texture it is meant to keep.
  if (this != &o) {
    Reset();
    _texture = std::exchange(o._texture, nullptr);
    _width = std::exchange(o._width, 0);
    _height = std::exchange(o._height, 0);
  }
  return *this;
}

void Texture::Reset() {
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _width = _height = 0;
}

}  // namespace vengine
