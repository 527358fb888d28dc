#pragma once
// The drawing front end over one SDL_Renderer: rectangles, textured quads, geometry, sprites
// (with nine-slice) and cached text. Screen space is pixels, x right, y down.
//
// Cost model (software renderer, 1920x1080): clears and texture copies are cheap, triangles
// are not — large areas should be cached textures (SpriteCache) or rectangles; geometry is
// for small shapes. On an accelerated renderer every call is cheap.
//
// On the software renderer a sprite drawn at another size than its pixels is stretched on every
// draw (a full-screen sky costs milliseconds). Such draws are stretched once into a pre-scaled copy
// that later frames at the same size draw pixel for pixel; once the size has held for a few frames,
// the copy's fully transparent rows are skipped and its fully opaque rows copied without blending.
// The copy is made by the same stretch the draw would do, so the picture does not change. Copies
// unused for a quarter of a second are dropped, the least recently drawn first when the budget is
// full.
//
// The renderer owns the sprite and text caches. After a render device or target reset
// (OnDeviceReset, called by the Platform) both caches drop their textures and rebuild them
// lazily, and deviceGeneration() changes so other holders of textures can rebuild theirs.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/BlendedPicture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

namespace vengine {

/// Options of a textured draw.
struct DrawParams {
  float angle = 0.0f;           // degrees, counter-clockwise on screen
  Vector2 pivot{0.5f, 0.5f};    // rotation centre, normalised inside the destination
  Color tint = Color::White();  // colour modulation and alpha
  bool flipX = false;
  bool flipY = false;
  /// Degrees between the turns a sprite may take (0: exactly `angle`). On the software renderer a
  /// sprite drawn turned with a step is turned once per step at its own pixels and kept, then
  /// drawn as a plain stretch of that copy: for art that turns all the time (a translucent ghost,
  /// spinning wheels) where a turn off by half a step does not show.
  float angleStep = 0.0f;
};

/// Per-frame counters (reset by BeginFrame).
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int textDraws = 0;
  int preScaledDraws = 0;  // sprite draws served by a pre-scaled copy (software renderer)
  int copiesMade = 0;       // pre-scaled copies stretched (a new size, or a size come back)
  int copyTargetsMade = 0;  // of those, the ones that needed a new target texture
};

class Renderer {
 public:
  /// Does not take ownership of `renderer` (the Platform owns it).
  explicit Renderer(SDL_Renderer* renderer, FontPaths fonts = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The most recently created live renderer (for code without a path to the platform,
  /// e.g. sizing an image to its sprite); nullptr when there is none.
  static Renderer* Current();

  SDL_Renderer* sdl() const { return _renderer; }
  /// Size of the render output in pixels.
  Vector2 outputSize() const;

  void BeginFrame();
  const RenderStats& stats() const { return _stats; }

  void Clear(Color color);
  void FillRect(RectF rect, Color color);
  /// Many rectangles of one colour in one call (column spans under a curve, bars).
  void FillRects(std::span<const RectF> rects, Color color);
  /// Outline inside `rect`, `thickness` pixels wide.
  void DrawRect(RectF rect, Color color, float thickness = 1.0f);
  void DrawLine(Vector2 a, Vector2 b, Color color);
  /// A horizontal band filled top to bottom with a gradient using rectangle spans (cheap on
  /// the software renderer, unlike gradient geometry). `bands` = number of steps.
  void FillVerticalGradient(RectF rect, Color top, Color bottom, int bands = 64);

  void DrawTexture(SDL_Texture* texture, const RectF* source, RectF destination, const DrawParams& params = {});
  void DrawSprite(const Sprite& sprite, RectF destination, const DrawParams& params = {});
  /// Part of a sprite (`source` in texture pixels inside its region), e.g. a filled bar.
  void DrawSpritePart(const Sprite& sprite, const RectF& source, RectF destination, const DrawParams& params = {});
  /// Nine-slice: corners keep their size (times `borderScale`), edges and centre stretch.
  void DrawSpriteSliced(const Sprite& sprite, RectF destination, Color tint = Color::White(), float borderScale = 1.0f);
  /// Triangles (indices may be empty: consecutive triples). `texture` may be null.
  void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices = {}, SDL_Texture* texture = nullptr);

  /// Draws text with its top-left at `position`; returns the fill's rectangle. `scale`
  /// stretches the cached texture (animated sizes) instead of rasterising a new size.
  RectF DrawText(std::string_view text, Vector2 position, const TextStyle& style, float scale = 1.0f);
  /// Draws text aligned inside `box`; returns the fill's rectangle.
  RectF DrawText(std::string_view text, RectF box, const TextStyle& style, TextAlign align,
                 TextVerticalAlign verticalAlign, float scale = 1.0f);
  Vector2 MeasureText(std::string_view text, const TextStyle& style) { return _text.Measure(text, style); }
  /// Called with every text as it is drawn (a screen reader of sorts for tests and tools that
  /// check what a player reads); an empty function stops it.
  void SetTextObserver(std::function<void(std::string_view)> observer) { _textObserver = std::move(observer); }

  /// Blends `picture` by the CPU straight into the software renderer's output (see
  /// BlendedPicture), in order with the draws before it; false when this renderer has no such
  /// output (accelerated, drawing into a texture, scaled): the caller draws another way.
  bool DrawBlended(const BlendedPicture& picture, const PicturePlacement& placement);
  /// The surface a software renderer made with SDL_CreateSoftwareRenderer draws into (SDL does
  /// not tell): DrawBlended writes there.
  void SetSoftwareOutput(SDL_Surface* surface) { _softwareOutput = _software ? surface : nullptr; }
  SDL_Surface* softwareOutput() const { return _softwareOutput; }

  /// Restricts drawing to `clip` (pixels); nullopt removes the restriction.
  void SetClip(std::optional<RectF> clip);

  SpriteCache& sprites() { return _sprites; }
  TextCache& text() { return _text; }
  FontLibrary& fonts() { return _fonts; }

  void OnDeviceReset();
  int deviceGeneration() const { return _generation; }

  /// Reads the current back buffer into a new RGBA32 surface.
  SurfacePtr ReadPixels() const;

  /// All pre-scaled copies together hold at most this many pixels (4 bytes each: 32 MB); a run at
  /// 1920x1080 holds about 21 MB (the sky, two parallax layers, the vehicle, the road items).
  static constexpr std::int64_t kPreScaledBudgetPixels = 8LL * 1024 * 1024;
  /// Pre-scaled sprite copies held now, and their pixels (software renderer).
  int preScaledCount() const { return static_cast<int>(_scaled.size()); }
  std::int64_t preScaledPixels() const { return _scaledPixels; }
  /// Turns pre-scaled copies off or on (on by default on the software renderer).
  void SetPreScaling(bool enabled);

  /// Turned copies (see DrawParams::angleStep) together hold at most this many pixels (8 MB).
  static constexpr std::int64_t kTurnedBudgetPixels = 2LL * 1024 * 1024;
  /// Turned sprite copies held now, and their pixels (software renderer).
  int turnedCount() const { return static_cast<int>(_turned.size()); }
  std::int64_t turnedPixels() const { return _turnedPixels; }

 private:
  std::function<void(std::string_view)> _textObserver;
  struct ScaledKey {
    std::uint64_t build = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int w = 0, h = 0;
    // A nine-slice panel composed at its size: the border scale (thousandths, 0 = a plain
    // stretch) and where the destination starts and ends inside its pixels (64ths).
    int slice = 0, fx = 0, fy = 0, fw = 0, fh = 0;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const;
  };
  /// Rows [y0, y1) of a copy that hold something: all opaque, or mixed.
  struct Band {
    int y0 = 0;
    int y1 = 0;
    bool opaque = false;
  };
  struct ScaledCopy {
    Texture texture;
    int w = 0, h = 0;  // the picture's pixels at the texture's top-left (the texture may be larger)
    std::vector<Band> bands;  // empty: draw the whole copy blended (or it is opaque)
    std::uint64_t lastFrame = 0;
    int framesUsed = 0;  // frames running this size was drawn in
    bool bandsChecked = false;
    bool failed = false;
  };

  struct TurnedKey {
    std::uint64_t build = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int w = 0, h = 0;  // the turned picture's size before the turn (the destination's aspect)
    int step = 0;      // the turn, in steps of `stepMilli` thousandths of a degree
    int stepMilli = 0;
    int pivotX = 0, pivotY = 0;  // pivot, in thousandths of the destination
    bool flipX = false, flipY = false;
    bool operator==(const TurnedKey&) const = default;
  };
  struct TurnedKeyHash {
    std::size_t operator()(const TurnedKey& k) const;
  };
  struct TurnedCopy {
    Texture texture;
    Vector2 pivot{};  // where the turn's centre lies in the copy, pixels
    std::uint64_t lastFrame = 0;
  };

  void SetDrawColor(Color c);
  /// Draws the textured quad `quad` (tint in `tint`, blended) by writing it into the turn scratch
  /// and blending that once; false when it cannot (the caller draws the triangles itself).
  bool DrawQuadThroughScratch(SDL_Texture* texture, const SDL_Vertex (&quad)[4], const Rgba8& tint);
  /// The text's shadow, outline and fill in `style`'s colours (fill at full alpha) as one
  /// picture, made on first use for those colours; null when it could not be made.
  SDL_Texture* ComposedText(const TextImage& image, const TextStyle& style);
  /// The same picture premultiplied for DrawBlended, made on first use for those colours; null
  /// when it could not be made.
  const BlendedPicture* BlendedText(const TextImage& image, const TextStyle& style);
  /// A composed text's straight-alpha pixels and their top-left from the fill's.
  struct ComposedPixels {
    std::vector<Uint32> pixels;
    int width = 0;
    int height = 0;
    Vector2 origin{};
  };
  /// Draws the text's layers into a scratch target and reads them back; false when it failed.
  bool ComposeText(const TextImage& image, const TextStyle& style, ComposedPixels& out);
  /// What a composed picture depends on besides the glyphs (never 0).
  static std::uint64_t ComposedKey(const TextStyle& style);
  /// Whether DrawBlended can write straight into the software output now.
  bool BlendsDirectly() const;
  /// Draws `sprite` turned by a whole number of `params.angleStep` from a kept copy; false when
  /// no copy could be had (the caller draws it the exact way).
  bool DrawTurned(const Sprite& sprite, const RectF& source, RectF destination, const DrawParams& params);
  TurnedCopy* Turned(const Sprite& sprite, const TurnedKey& key, float angle);
  void DropUnusedTurned();
  void DrawSpriteRegion(const Sprite& sprite, const RectF& source, RectF destination, const DrawParams& params);
  /// The ready copy for this draw, or null (not worth it, not yet, or it failed).
  ScaledCopy* PreScaled(const Sprite& sprite, const SDL_Rect& source, int w, int h);
  /// The ready copy under `key` (w x h pixels), made by `build` into a new target texture.
  ScaledCopy* Kept(const Sprite& sprite, const ScaledKey& key, const std::function<bool()>& build);
  /// Makes `copy` w x h by `draw` into a target: the texture of `reuse` when it has room (its
  /// pixels are all overwritten by `draw`), otherwise a new one with room for a zoom to grow into.
  bool BuildPreScaled(ScaledCopy& copy, const std::function<bool()>& draw, int w, int h, Texture reuse = {});
  /// Takes the texture of an idle copy of the same picture (same source, plain stretch) that holds
  /// at least w x h pixels and not much more, and drops that copy; an empty texture when none.
  Texture TakeIdleTarget(const ScaledKey& key);
  /// A ready copy of the same picture (plain stretch) at most a few size steps larger than `key`,
  /// the nearest; null when there is none.
  ScaledCopy* StandIn(const ScaledKey& key);
  /// Draws a ready copy `w` pixels wide at `dst` (whole rows by band where it can).
  void DrawCopy(ScaledCopy& copy, SDL_BlendMode blend, RectF dst, const DrawParams& params, int w);
  /// The nine pieces of a sliced sprite at `dst` as whole pixels, `origin` moved to (0, 0).
  void DrawSlices(const Sprite& sprite, RectF dst, Vector2 origin, const DrawParams& params, float borderScale);
  /// Drops the least recently drawn copies until `pixels` more fit the budget; false if they cannot.
  bool MakeRoom(std::int64_t pixels);
  /// Reads the copy back and splits it into row bands (see Band), and keeps them as the
  /// picture's row profile under `key`.
  void FindBands(ScaledCopy& copy, const ScaledKey& key);
  /// Row bands of rows that are each 0 (empty), 1 (opaque) or 2 (mixed); empty when the copy
  /// is better drawn whole.
  static std::vector<Band> GroupBands(const std::vector<std::uint8_t>& rowKinds);
  /// The bands of a copy `h` rows high from the profile found at another height of the same
  /// picture: opaque and empty bands shrink by the rows a filtered stretch may blur across
  /// (those rows are blended, which draws them the same).
  static std::vector<Band> ScaleBands(const std::vector<Band>& profile, int profileHeight, int sourceHeight, int h);
  /// A picture's row profile: the bands found at one height (key: the source, w = h = 0).
  struct Profile {
    std::vector<Band> bands;
    int height = 0;
  };
  void DropUnusedPreScaled();

  SDL_Renderer* _renderer;
  FontLibrary _fonts;
  SpriteCache _sprites;
  TextCache _text;
  RenderStats _stats;
  int _generation = 0;
  Renderer* _previousCurrent = nullptr;
  bool _software = false;  // SDL's software renderer: rotated copies go as textured triangles
  SDL_Surface* _softwareOutput = nullptr;
  bool _preScaling = false;
  std::uint64_t _frame = 0;
  std::uint64_t _largeCopyFrame = 0;  // the last frame a large copy was stretched in
  std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> _scaled;
  std::int64_t _scaledPixels = 0;
  std::unordered_map<ScaledKey, Profile, ScaledKeyHash> _profiles;
  std::unordered_map<TurnedKey, TurnedCopy, TurnedKeyHash> _turned;
  // Where a large turned draw is rasterised before its one blend onto the output (grows to the
  // largest turn drawn, at most a million pixels; software renderer).
  Texture _turnScratch;
  std::int64_t _turnedPixels = 0;
};

}  // namespace vengine
