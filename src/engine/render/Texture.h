#pragma once
// An owned SDL texture with its size. Textures belong to one renderer and die with its device:
// after a device reset (Renderer::deviceGeneration changes) they must be rebuilt, which the
// sprite and text caches do by themselves.

#include <SDL.h>

#include <memory>

namespace vengine {

class Texture {
 public:
  Texture() = default;
  /// Takes ownership of `texture`.
  explicit Texture(SDL_Texture* texture);
  ~Texture();
  Texture(Texture&& o) noexcept;
  Texture& operator=(Texture&& o) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* get() const { return _texture; }
  explicit operator bool() const { return _texture != nullptr; }
  int width() const { return _width; }
  int height() const { return _height; }
  void Reset();

 private:
  SDL_Texture* _texture = nullptr;
  int _width = 0;
  int _height = 0;
};

/// Deleter for surfaces held in unique_ptr.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace vengine
