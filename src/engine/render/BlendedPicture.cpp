#include "engine/render/BlendedPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelCanvas.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORA_BLEND_AVX2 1
#endif

namespace vengine {
namespace {

/// `c` (each 8-bit channel) times `k` / 255, rounded, for two channels at once in 0x00FF00FF lanes.
inline std::uint32_t Scale2(std::uint32_t lanes, std::uint32_t k) {
  std::uint32_t x = lanes * k + 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t Scale4(std::uint32_t c, std::uint32_t k) {
  return Scale2(c & 0x00FF00FFu, k) | (Scale2((c >> 8) & 0x00FF00FFu, k) << 8);
}

/// Source over destination, premultiplied.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) { return s + Scale4(d, 255u - (s >> 24)); }

/// How many rows ahead of the one being blended the screen's pixels are fetched.
constexpr int kPrefetchRows = 4;

/// One row's run of screen pixels: source coordinates (16.16 fixed point) at its first pixel and
/// their steps per pixel.
struct Span {
  std::uint32_t* out;
  int count;
  std::int32_t u, v, du, dv;
};

void BlendSpanScalar(const Span& s, const std::uint32_t* src, int stride, std::uint32_t opacity) {
  std::int32_t u = s.u, v = s.v;
  for (int i = 0; i < s.count; ++i, u += s.du, v += s.dv) {
    std::uint32_t c = src[(v >> 16) * stride + (u >> 16)];
    if (opacity < 255u) c = Scale4(c, opacity);
    if ((c >> 24) == 0) continue;
    s.out[i] = Over(c, s.out[i]);
  }
}

#ifdef VELMORA_BLEND_AVX2
/// x / 255, rounded, in 16-bit lanes holding products of two bytes: ((x + 128) * 257) >> 16.
__attribute__((target("avx2"))) inline __m256i Div255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(0x80)), _mm256_set1_epi16(257));
}

/// Eight pixels at a time: the source pixels gathered (or, `Unit`, drawn at their own size and
/// unturned, read side by side), each 8-bit channel widened to 16 bits.
template <bool Unit>
__attribute__((target("avx2"))) void BlendSpanAvx2(const Span& s, const std::uint32_t* src, int stride,
                                                   std::uint32_t opacity) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(s.u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(s.du)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(s.v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(s.dv)));
  const __m256i du8 = _mm256_set1_epi32(s.du * 8), dv8 = _mm256_set1_epi32(s.dv * 8);
  const __m256i strideV = _mm256_set1_epi32(stride << 16 | 1);  // pairs (1, stride)
  const __m256i rowMask = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i opacity16 = _mm256_set1_epi16(static_cast<short>(opacity));
  const std::uint32_t* unitRow = src + static_cast<std::ptrdiff_t>(s.v >> 16) * stride + (s.u >> 16);
  // Alpha of each pixel spread over its four 16-bit channels.
  const __m256i alphaSpread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                               7, 14, 15, 14, 15, 14, 15, 14, 15);
  for (int i = 0; i < s.count; i += 8) {
    // The last few pixels of the run under a mask: nothing read or written past its end.
    const int left = s.count - i;
    const __m256i mask = left >= 8 ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane);
    // Row and column side by side in 16-bit halves (the row is already v's upper half), then
    // row * stride + column in one multiply-add.
    const __m256i rowColumn = _mm256_or_si256(_mm256_and_si256(v, rowMask), _mm256_srli_epi32(u, 16));
    const __m256i index = _mm256_madd_epi16(rowColumn, strideV);
    u = _mm256_add_epi32(u, du8);
    v = _mm256_add_epi32(v, dv8);
    __m256i c;
    if constexpr (Unit) {
      // Drawn at its own size, unturned: the row's pixels side by side, no gather.
      const int* from = reinterpret_cast<const int*>(unitRow + i);
      c = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)) : _mm256_maskload_epi32(from, mask);
    } else {
      c = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(src), index, mask, 4);
    }
    if (_mm256_testz_si256(c, _mm256_set1_epi32(static_cast<int>(0xFF000000u)))) continue;  // all clear
    int* out = reinterpret_cast<int*>(s.out + i);
    const __m256i d = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out)) : _mm256_maskload_epi32(out, mask);
    __m256i cLo = _mm256_unpacklo_epi8(c, zero), cHi = _mm256_unpackhi_epi8(c, zero);
    if (opacity < 255u) {
      cLo = Div255(_mm256_mullo_epi16(cLo, opacity16));
      cHi = Div255(_mm256_mullo_epi16(cHi, opacity16));
    }
    const __m256i iaLo = _mm256_sub_epi16(full, _mm256_shuffle_epi8(cLo, alphaSpread));
    const __m256i iaHi = _mm256_sub_epi16(full, _mm256_shuffle_epi8(cHi, alphaSpread));
    const __m256i dLo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), iaLo));
    const __m256i dHi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), iaHi));
    const __m256i blended = _mm256_packus_epi16(_mm256_add_epi16(cLo, dLo), _mm256_add_epi16(cHi, dHi));
    if (left >= 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), blended);
    } else {
      _mm256_maskstore_epi32(out, mask, blended);
    }
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

bool g_wide = true;

}  // namespace

void SetWideBlending(bool enabled) { g_wide = enabled; }

BlendedPicture BlendedPicture::FromCanvas(const PixelCanvas& canvas) {
  std::vector<std::uint32_t> argb(canvas.pixels().size());
  std::transform(canvas.pixels().begin(), canvas.pixels().end(), argb.begin(), [](const Color& c) {
    const Rgba8 p = ToRgba8(c);
    return (std::uint32_t{p.a} << 24) | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
  });
  return FromArgb(argb.data(), canvas.width(), canvas.height());
}

BlendedPicture BlendedPicture::FromArgb(const std::uint32_t* in, int width, int height) {
  BlendedPicture p;
  p._width = width;
  p._height = height;
  auto at = [&](int x, int y) { return in[static_cast<std::size_t>(y) * width + x]; };
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((at(x, y) >> 24) == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x + 1);
      y1 = std::max(y1, y + 1);
    }
  }
  if (x0 >= x1 || y0 >= y1) return p;  // nothing to draw
  p._kept = {x0, y0, x1 - x0, y1 - y0};
  p._pixels.resize(static_cast<std::size_t>(p._kept.w) * p._kept.h);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t c = at(x, y), a = c >> 24;
      auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
      p._pixels[static_cast<std::size_t>(y - y0) * p._kept.w + (x - x0)] =
          (a << 24) | (pm((c >> 16) & 0xFFu) << 16) | (pm((c >> 8) & 0xFFu) << 8) | pm(c & 0xFFu);
    }
  }
  p._rows.resize(static_cast<std::size_t>(p._kept.h));
  for (int y = 0; y < p._kept.h; ++y) {
    const std::uint32_t* row = p._pixels.data() + static_cast<std::size_t>(y) * p._kept.w;
    int first = 0, end = p._kept.w;
    while (first < end && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    p._rows[static_cast<std::size_t>(y)] = {first, end};
  }
  return p;
}

std::int64_t BlendPicture(SDL_Surface* target, const SDL_Rect& clip, const BlendedPicture& picture,
                          const PicturePlacement& at) {
  if (!target || picture.Empty() || at.size.x == 0.0f || at.size.y == 0.0f || at.opacity <= 0.0f) return 0;
  if (target->format->BytesPerPixel != 4) return 0;
  const std::uint32_t opacity = static_cast<std::uint32_t>(std::lround(std::min(at.opacity, 1.0f) * 255.0f));
  if (opacity == 0) return 0;
  const double w = std::fabs(at.size.x), h = std::fabs(at.size.y);
  const double pw = picture.width(), ph = picture.height();
  const SDL_Rect kept = picture.kept();
  if (kept.w >= 32768 || kept.h >= 32768) return 0;  // beyond 16.16 fixed point
  // Screen offset from the anchor -> the picture's own pixels: undo the turn (screen y points
  // down, so a counter-clockwise turn on screen is a negative angle), then the stretch and mirror;
  // then into the kept part.
  const double a = -static_cast<double>(at.angle) * Mathf::Deg2Rad;
  const double ca = std::cos(a), sa = std::sin(a);
  const double kx = pw / w * (at.size.x < 0 ? -1.0 : 1.0), ky = ph / h * (at.size.y < 0 ? -1.0 : 1.0);
  const double u0 = (at.size.x < 0 ? pw - at.pivot.x * pw : at.pivot.x * pw) - kept.x;
  const double v0 = (at.size.y < 0 ? ph - at.pivot.y * ph : at.pivot.y * ph) - kept.y;
  // u = uX * x + uY * y + uC for the centre of screen pixel (x, y); v likewise.
  const double uX = ca * kx, uY = sa * kx, vX = -sa * ky, vY = ca * ky;
  // Shrunk below a few thousandths of its size the picture is not worth a pixel (and its steps
  // would not fit 16.16 fixed point).
  if (std::fabs(kx) > 16384.0 || std::fabs(ky) > 16384.0) return 0;
  const double uC = u0 - (at.anchor.x - 0.5) * uX - (at.anchor.y - 0.5) * uY;
  const double vC = v0 - (at.anchor.x - 0.5) * vX - (at.anchor.y - 0.5) * vY;

  // The kept part's corners on screen bound the rows and columns to visit.
  const double det = uX * vY - uY * vX;
  if (det == 0.0) return 0;
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const auto& [cu, cv] : {std::pair{0.0, 0.0}, {double(kept.w), 0.0}, {0.0, double(kept.h)}, {double(kept.w), double(kept.h)}}) {
    const double du = cu - uC, dv = cv - vC;
    const double x = (du * vY - uY * dv) / det + 0.5, y = (uX * dv - du * vX) / det + 0.5;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // In double until inside the screen: a picture far off it has bounds no int holds.
  const auto bound = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
  const int clipLeft = std::max(clip.x, 0), clipRight = std::min(clip.x + clip.w, target->w);
  const int clipTop = std::max(clip.y, 0), clipBottom = std::min(clip.y + clip.h, target->h);
  if (clipLeft >= clipRight || clipTop >= clipBottom) return 0;
  const int left = bound(std::floor(minX) - 1.0, clipLeft, clipRight);
  const int right = bound(std::ceil(maxX) + 1.0, clipLeft, clipRight);
  const int top = bound(std::floor(minY) - 1.0, clipTop, clipBottom);
  const int bottom = bound(std::ceil(maxY) + 1.0, clipTop, clipBottom);
  if (left >= right || top >= bottom) return 0;

  const std::uint32_t* src = picture.pixels().data();
  const int stride = kept.w;
  const std::int32_t limitU = kept.w << 16, limitV = kept.h << 16;
  const auto fixed = [](double f) { return static_cast<std::int32_t>(std::floor(f * 65536.0)); };
  const std::int32_t du = fixed(uX), dv = fixed(vX);
  auto inside = [&](std::int32_t u, std::int32_t v) { return u >= 0 && u < limitU && v >= 0 && v < limitV; };
  const double invU = uX != 0.0 ? 1.0 / uX : 0.0, invV = vX != 0.0 ? 1.0 / vX : 0.0;
  // Where f0 + x * df (x a whole pixel) lies in [0, size): narrows [x0, x1).
  auto narrow = [](double f0, double df, double inv, double size, double& x0, double& x1) {
    if (df == 0.0) {
      if (f0 < 0.0 || f0 >= size) x1 = x0;
      return;
    }
    double p = -f0 * inv, q = (size - f0) * inv;
    if (p > q) std::swap(p, q);
    x0 = std::max(x0, std::ceil(p));
    x1 = std::min(x1, std::floor(q) + 1.0);
  };
#ifdef VELMORA_BLEND_AVX2
  const bool wide = g_wide && HasAvx2();
#endif
  // The first rows' screen pixels, fetched before they are needed (later rows are fetched by the
  // rows before them).
  for (int y = top; y < std::min(bottom, top + kPrefetchRows); ++y) {
    const auto* row = static_cast<const char*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
    for (int x = left; x < right; x += 16) __builtin_prefetch(row + x * 4, 1);
  }
  std::int64_t visited = 0;
  for (int y = top; y < bottom; ++y) {
    const double ru = uC + uY * y, rv = vC + vY * y;
    double x0 = left, x1 = right;
    narrow(ru, uX, invU, kept.w, x0, x1);
    narrow(rv, vX, invV, kept.h, x0, x1);
    if (x0 >= x1) continue;
    int first = static_cast<int>(x0), last = static_cast<int>(x1) - 1;
    // Fixed point may round a sample at either end just outside: the run is linear, so checking
    // its ends keeps every sample inside.
    std::int32_t u = fixed(ru + uX * first), v = fixed(rv + vX * first);
    while (first <= last && !inside(u, v)) {
      ++first;
      u += du;
      v += dv;
    }
    while (first <= last && !inside(u + du * (last - first), v + dv * (last - first))) --last;
    if (first > last) continue;
    if (du == 0x10000 && dv == 0) {
      // At its own size and unturned the row reads one row of the picture: only its part that
      // is not clear is visited.
      const BlendedPicture::RowSpan& row = picture.rows()[static_cast<std::size_t>(v >> 16)];
      const int column = u >> 16;
      const int from = std::max(first, first + row.first - column);
      const int to = std::min(last, first + row.end - 1 - column);
      if (from > to) continue;
      u += (from - first) << 16;
      first = from;
      last = to;
    }
    Span s{};
    s.out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * target->pitch) +
            first;
    s.count = last - first + 1;
    s.u = u;
    s.v = v;
    s.du = du;
    s.dv = dv;
    visited += s.count;
    // The screen's rows are rarely still in the cache (a frame writes megabytes before the
    // ghost): the same columns a few rows down are asked for now, while this row blends.
    if (y + kPrefetchRows < bottom) {
      const auto* ahead = reinterpret_cast<const char*>(s.out) + static_cast<std::ptrdiff_t>(kPrefetchRows) * target->pitch;
      for (int b = 0; b < s.count * 4; b += 64) __builtin_prefetch(ahead + b, 1);
      // And the picture's pixels those rows will read, every 16 screen pixels along them.
      const std::int32_t aheadU = u + fixed(uY * kPrefetchRows), aheadV = v + fixed(vY * kPrefetchRows);
      const std::int64_t size = static_cast<std::int64_t>(picture.pixels().size());
      for (int i = 0; i < s.count; i += 16) {
        const std::int64_t index = static_cast<std::int64_t>((aheadV + dv * i) >> 16) * stride + ((aheadU + du * i) >> 16);
        __builtin_prefetch(src + std::clamp<std::int64_t>(index, 0, size - 1));
      }
    }
#ifdef VELMORA_BLEND_AVX2
    if (wide) {
      if (du == 0x10000 && dv == 0) {
        BlendSpanAvx2<true>(s, src, stride, opacity);
      } else {
        BlendSpanAvx2<false>(s, src, stride, opacity);
      }
      continue;
    }
#endif
    BlendSpanScalar(s, src, stride, opacity);
  }
  return visited;
}

}  // namespace vengine
