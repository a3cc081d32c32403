// SPDX-License-Identifier: MIT
// The texel masks and the cell rectangles (sdl_cells.h).
#include "platform/sdl/sdl_cells.h"

#include <algorithm>

namespace tarn_sdl {

void Coverage::build(const uint32_t* pixels, int w, int h, int pitch) {
    width = w;
    height = h;
    wordsPerRow = (w + 63) / 64;
    alpha.assign(static_cast<size_t>(wordsPerRow) * static_cast<size_t>(h), 0);
    additive.assign(alpha.size(), 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * pitch);
        uint64_t* a = &alpha[static_cast<size_t>(y * wordsPerRow)];
        uint64_t* d = &additive[static_cast<size_t>(y * wordsPerRow)];
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];  // red in the low byte, alpha in the high one
            if ((p & 0xFF000000u) == 0) continue;
            a[x >> 6] |= uint64_t{1} << (x & 63);
            if ((p & 0x00FFFFFFu) != 0) d[x >> 6] |= uint64_t{1} << (x & 63);
        }
    }
}

namespace cells {
namespace {

constexpr int kSlots = 4096;  // a power of two
constexpr int kRects = 32768;
constexpr int kMaxCellSide = 1024;
// Rows per rectangle at most: few rectangles (six vertices each) but still
// close to round shapes.
constexpr int kBands = 12;

struct Slot {
    bool used;
    Kind kind;
    GLuint id;
    int x, y, w, h;
    Mesh mesh;
};

struct Cache {
    Slot slots[kSlots];
    int usedSlots = 0;
    Rect rects[kRects];
    int usedRects = 0;
    int lo[kMaxCellSide + 2];  // per row of a cell: the visible span, or lo > hi
    int hi[kMaxCellSide + 2];
    bool column[kMaxCellSide + 2];  // per column of a band: a visible texel
};

Cache& cache() {
    static Cache c;
    return c;
}

unsigned hashOf(GLuint id, int x, int y, int w, int h, Kind kind) {
    unsigned v = id * 2654435761u;
    v ^= static_cast<unsigned>(x) * 40503u + static_cast<unsigned>(y) * 2246822519u;
    v ^= static_cast<unsigned>(w) * 3266489917u + static_cast<unsigned>(h) * 668265263u;
    v ^= static_cast<unsigned>(kind) * 374761393u;
    return (v ^ (v >> 15)) & (kSlots - 1);
}

// The rectangles of one cell, into the cache's rectangle pool.
Mesh compute(const Coverage& c, int sx, int sy, int sw, int sh, Kind kind) {
    Cache& k = cache();
    const std::vector<uint64_t>& bits = kind == Kind::Alpha ? c.alpha : c.additive;
    long visible = 0;
    for (int y = 0; y < sh; ++y) {
        int lo = sw, hi = -1;
        for (int x = 0; x < sw; ++x) {
            if (!c.has(bits, sx + x, sy + y)) continue;
            ++visible;
            if (lo == sw) lo = x;
            hi = x;
        }
        k.lo[y] = lo;
        k.hi[y] = hi;
    }
    Mesh m;
    m.opaque = kind == Kind::Alpha && visible == static_cast<long>(sw) * sh;
    if (visible == 0) {
        m.whole = false;  // nothing to draw at all
        m.count = 0;
        return m;
    }
    // Dilated by one texel: rows are taken in bands; each band covers the
    // columns that have a visible texel in its rows or the row just above
    // or below it, widened by one column each side. A band whose columns
    // leave a wide gap (a ring's hole) becomes two rectangles. The first
    // and last bands end one row past the first and last visible rows.
    int first = 0;
    while (k.lo[first] > k.hi[first]) ++first;
    int last = sh - 1;
    while (k.lo[last] > k.hi[last]) --last;
    const int bandRows = std::max(1, (sh + kBands - 1) / kBands);
    Rect out[2 * kBands + 2];
    int n = 0;
    long area = 0;
    for (int top = std::max(0, first - 1); top <= std::min(sh - 1, last + 1); top += bandRows) {
        const int bottom = std::min({sh, top + bandRows, last + 2});
        for (int x = 0; x < sw; ++x) k.column[x] = false;
        int lo = sw, hi = -1;
        for (int y = std::max(0, top - 1); y < std::min(sh, bottom + 1); ++y) {
            if (k.lo[y] > k.hi[y]) continue;
            lo = std::min(lo, k.lo[y]);
            hi = std::max(hi, k.hi[y]);
            for (int x = k.lo[y]; x <= k.hi[y]; ++x)
                if (c.has(bits, sx + x, sy + y)) k.column[x] = true;
        }
        if (lo > hi) continue;
        // The widest run of empty columns inside, less the dilation.
        int gapFrom = 0, gapTo = 0;
        for (int x = lo; x <= hi;) {
            if (k.column[x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e <= hi && !k.column[e]) ++e;
            if (e - x > gapTo - gapFrom) gapFrom = x, gapTo = e;
            x = e;
        }
        auto add = [&](int x0, int x1) {  // columns [x0, x1) before widening
            Rect r{static_cast<uint16_t>(sx + std::max(0, x0 - 1)), static_cast<uint16_t>(sy + top),
                   static_cast<uint16_t>(sx + std::min(sw, x1 + 1)),
                   static_cast<uint16_t>(sy + bottom)};
            out[n++] = r;
            area += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
        };
        if (gapTo - gapFrom >= 6) {
            add(lo, gapFrom);
            add(gapTo, hi + 1);
        } else {
            add(lo, hi + 1);
        }
    }
    // Not worth the extra triangles when they would cover most of the cell.
    if (area * 10 >= static_cast<long>(sw) * sh * 9 || k.usedRects + n > kRects) return m;
    m.whole = false;
    m.rects = &k.rects[k.usedRects];
    m.count = n;
    std::copy(out, out + n, &k.rects[k.usedRects]);
    k.usedRects += n;
    return m;
}

}  // namespace

Mesh cell(GLuint id, const Coverage& c, int srcX, int srcY, int srcW, int srcH, Kind kind) {
    if (srcX < 0 || srcY < 0 || srcW <= 0 || srcH <= 0 || srcX + srcW > c.width ||
        srcY + srcH > c.height || srcH > kMaxCellSide || srcW > kMaxCellSide || c.width > 65535 ||
        c.height > 65535)
        return Mesh{};
    Cache& k = cache();
    unsigned i = hashOf(id, srcX, srcY, srcW, srcH, kind);
    for (;; i = (i + 1) & (kSlots - 1)) {
        Slot& s = k.slots[i];
        if (!s.used) break;
        if (s.id == id && s.kind == kind && s.x == srcX && s.y == srcY && s.w == srcW &&
            s.h == srcH)
            return s.mesh;
    }
    // Kept to three quarters full, so that a search always ends.
    if (k.usedSlots >= kSlots * 3 / 4) return Mesh{};
    Slot& s = k.slots[i];
    s = Slot{true, kind, id, srcX, srcY, srcW, srcH, compute(c, srcX, srcY, srcW, srcH, kind)};
    ++k.usedSlots;
    return s.mesh;
}

void forget() {
    Cache& k = cache();
    for (Slot& s : k.slots) s.used = false;
    k.usedSlots = 0;
    k.usedRects = 0;
}

}  // namespace cells
}  // namespace tarn_sdl
