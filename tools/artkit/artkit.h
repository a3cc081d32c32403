// SPDX-License-Identifier: MIT
// The shared kit of the art generators: a Cairo canvas, the finishing steps
// that turn anti-aliased vector art into the sheets the game loads (colour
// keys, outlines, power-of-two padding), a 24-bit BMP writer, a seeded random
// generator, text from the DejaVu fonts and a few vector helpers.
//
// The texture loader makes transparent only the pixels that equal a key colour
// exactly, so every pixel that is not the key is fully opaque in the game. A
// keyed sheet is therefore drawn on a transparent canvas, thresholded at half
// alpha (`threshold`), ringed with a dark outline (`outline`) and only then
// flattened onto the key (`toKeyed`); soft glows belong on the additive sheets,
// which are flattened onto black (`toOpaque`).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace artkit {

// ---- colours ---------------------------------------------------------------

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The two colour keys of the resource manifest.
constexpr Rgb kKeyGreen{0, 255, 0};
constexpr Rgb kKeyMagenta{255, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Linear blend, t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
// Towards white / black by t (0 to 1).
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);
// Hex literal 0xRRGGBB.
constexpr Rgb hex(uint32_t v) {
    return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// The failure of a generator step; the generator's main prints it and exits
// with status 1, which fails the build.
struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- images ----------------------------------------------------------------

// An opaque RGB picture, rows top-down; what a BMP file holds.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill = kBlack);
    Rgb& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Copies src with its top-left corner at (x, y); parts outside are cut.
    void blit(const Image& src, int x, int y);
};

// Writes a 24-bit uncompressed BMP (bottom-up rows padded to four bytes),
// creating the parent folders. Throws ArtError when the file cannot be written.
void writeBmp(const std::string& path, const Image& image);
// Reads a 24-bit BMP written by writeBmp (used by the tests and the preview).
Image readBmp(const std::string& path);

// Box-filtered reduction by an integer factor (drawing large and reducing
// gives small opaque pictures, like the window icon, smooth edges).
Image downsample(const Image& image, int factor);
// The smallest power of two >= n.
int nextPow2(int n);
// The image grown to power-of-two sides with fill; pixels keep their
// coordinates (the mipmap builder would otherwise rescale the sheet).
Image padPow2(const Image& image, Rgb fill);
// Replaces every art pixel equal to key by a neighbour colour one step off, so
// the loader does not punch holes into the art.
void nudgeKey(Image& image, Rgb key);
// Pixel-key sheets take their key from pixel (0, 0): make sure it is the key.
void forceKeyPixel(Image& image, Rgb key);

// ---- canvas ----------------------------------------------------------------

// A Cairo ARGB32 surface, transparent at start, with its drawing context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Un-premultiplied colour and alpha of one pixel (flushes the surface).
    Rgb colourAt(int x, int y) const;
    int alphaAt(int x, int y) const;

    // Makes every pixel either opaque in its own un-premultiplied colour
    // (alpha >= 128) or fully transparent: no half-transparent edge survives
    // to become an opaque fringe in the game.
    void threshold(int cut = 128);
    // Paints the transparent pixels within radius of an opaque pixel in
    // colour, opaque: the dark rim that finishes every keyed silhouette. Only
    // the rectangle (x, y, w, h) is touched (w = 0: the whole canvas); call
    // after threshold.
    void outline(Rgb colour, double radius, int x = 0, int y = 0, int w = 0, int h = 0);

    // Keyed sheet: opaque pixels in their colour (nudged off the key), the
    // rest the key. Thresholds first if that was not done.
    Image toKeyed(Rgb key);
    // Composited over an opaque background (black for the additive sheets).
    Image toOpaque(Rgb background) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The whole path of a keyed sheet in one call: threshold, outline of radius
// (0: none), key colour, nudge, pixel (0, 0) forced to the key when
// forceCorner, padded to power-of-two sides with the key.
Image finishKeyed(Canvas& canvas, Rgb key, Rgb outlineColour, double outlineRadius,
                  bool forceCorner);
// An additive sheet: composited on black, padded with black.
Image finishAdditive(const Canvas& canvas);

// ---- deterministic randomness ----------------------------------------------

// splitmix64: the same seed gives the same art on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // [0, 1)
    double uniform();
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // lo to hi - 1
    int irange(int lo, int hi);
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

// Smooth value noise in [0, 1], seeded; fbm sums octaves.
class Noise {
public:
    explicit Noise(uint64_t seed);
    double at(double x, double y) const;
    double fbm(double x, double y, int octaves, double gain = 0.5) const;

private:
    uint8_t perm_[512];
    double values_[256];
};

// ---- vector helpers --------------------------------------------------------

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Path helpers (they only build the path).
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg = 0);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// A star of n points between outer and inner radius, the first point at
// angleDeg (0 = right, counterclockwise on the screen).
void starPath(cairo_t* cr, double cx, double cy, int n, double outer, double inner,
              double angleDeg = -90);
// A regular polygon.
void polygonPath(cairo_t* cr, double cx, double cy, int n, double r, double angleDeg = -90);
// A closed polygon through the points (x0, y0, x1, y1, ...).
void pointsPath(cairo_t* cr, std::initializer_list<double> xy);

struct Stop {
    double offset;
    Rgb colour;
    double alpha = 1.0;
};
// Sets the source to a linear / radial gradient.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<Stop> stops);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<Stop> stops);

// Fills the current path with base, then a soft radial light of colour from
// (lx, ly) out to radius, clipped to the path: the glow stays inside the
// silhouette, so thresholding keeps the shape's edge exact. Then strokes the
// path with edge at edgeWidth (0: no stroke). Consumes the path.
void fillShaded(cairo_t* cr, Rgb base, Rgb light, double lx, double ly, double radius, Rgb edge,
                double edgeWidth);

// A soft additive glow (for the sheets drawn on black): a radial gradient
// from colour at the centre to nothing at radius.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha = 1.0);

// Scatters count stars in the rectangle: mostly single pixels, some small
// crosses, brightness and tint varied by rng.
void starField(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb tint);
// Paints a nebula over the whole (already opaque) canvas: fbm noise shaped
// into clouds between the colours (dark, mid, bright), blended pixel by pixel
// over what is there with the given strength (0 to 1); scale is the size of
// the largest clouds in pixels. Transparent pixels stay transparent.
void nebula(Canvas& canvas, uint64_t seed, Rgb dark, Rgb mid, Rgb bright, double scale,
            double strength);

// ---- text ------------------------------------------------------------------

// A TrueType face of the DejaVu fonts (fonts-dejavu-core), found through
// fontconfig by family and style ("DejaVu Sans Mono", "Bold"); a face of
// exactly that family and style missing throws ArtError naming the font and
// the package.
class Font {
public:
    Font(const std::string& family, const std::string& style);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    cairo_font_face_t* face() const { return face_; }

private:
    void* ftLibrary_;
    void* ftFace_;
    cairo_font_face_t* face_;
};

// The two faces the generators use.
const Font& monoBold();  // DejaVu Sans Mono Bold
const Font& sansBold();  // DejaVu Sans Bold

// Selects font and size on cr (unhinted, so layout is exact).
void useFont(cairo_t* cr, const Font& font, double size);
// Width of text with the selected font.
double textWidth(cairo_t* cr, const std::string& text);
// Text with its baseline starting at (x, y) (align: 0 left, 0.5 centred,
// 1 right), filled in fill and ringed with a stroke of outlineWidth in
// outlineColour drawn beneath it (0: no outline).
void drawText(cairo_t* cr, const std::string& text, double x, double y, double align, Rgb fill,
              Rgb outlineColour = kBlack, double outlineWidth = 0);
// The same, squeezed horizontally when wider than maxWidth.
void drawTextFit(cairo_t* cr, const std::string& text, double x, double y, double align,
                 double maxWidth, Rgb fill, Rgb outlineColour = kBlack, double outlineWidth = 0);

// ---- generator entry -------------------------------------------------------

// Runs body() and turns an ArtError or other exception into a message on
// standard error and exit status 1, naming the generator.
int runGenerator(const char* name, void (*body)(int argc, char** argv), int argc, char** argv);

}  // namespace artkit
