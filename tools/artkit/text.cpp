// SPDX-License-Identifier: MIT
// Text from the DejaVu TrueType fonts, found through fontconfig and loaded
// through FreeType. fontconfig answers every request with its best match, so
// a face of another family is refused: the art must not silently change with
// whatever fonts a machine has.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/artkit/artkit.h"

namespace artkit {

namespace {

// The file of family + style, or throws naming the package that has it.
std::string findFontFile(const std::string& family, const std::string& style) {
    const std::string wanted = family + " " + style;
    const std::string missing =
        "font \"" + wanted + "\" not found (install the package fonts-dejavu-core)";
    if (!FcInit()) throw ArtError("fontconfig failed to start");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Fontconfig needs both substitutions done before the match, since they add the configured
    // rules and the defaults to the request.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) throw ArtError(missing);
    FcChar8* file = nullptr;
    FcChar8* matchFamily = nullptr;
    FcChar8* matchStyle = nullptr;
    std::string path;
    // Only the first family and style name of the match are compared, and both must be equal
    // letter for letter. Otherwise path stays empty and the request ends as a missing font.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_STYLE, 0, &matchStyle) == FcResultMatch &&
        family == reinterpret_cast<const char*>(matchFamily) &&
        style == reinterpret_cast<const char*>(matchStyle))
        path = reinterpret_cast<const char*>(file);
    // The three strings belong to the match, so the path had to be copied before this call.
    FcPatternDestroy(match);
    if (path.empty()) throw ArtError(missing);
    return path;
}

}  // namespace

// Either all three handles are set or the constructor throws.
Font::Font(const std::string& family, const std::string& style) {
    const std::string path = findFontFile(family, style);
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw ArtError("FreeType failed to start");
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        // A constructor that throws gets no destructor call, so the library has to be released by
        // hand here.
        FT_Done_FreeType(lib);
        throw ArtError("font \"" + family + " " + style + "\" unreadable at " + path);
    }
    ftLibrary_ = lib;
    ftFace_ = face;
    // Cairo does not take over the FT_Face, so this object keeps it and the library open for as
    // long as the cairo face is in use.
    face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
}

// The order is the reverse of creation: the cairo face uses the FT_Face, which in turn belongs to
// the library.
Font::~Font() {
    cairo_font_face_destroy(face_);
    FT_Done_Face(static_cast<FT_Face>(ftFace_));
    FT_Done_FreeType(static_cast<FT_Library>(ftLibrary_));
}

// The font is loaded on the first call and shared from then on. If loading throws, the static
// stays uninitialised and the next call tries again.
const Font& monoBold() {
    static const Font font("DejaVu Sans Mono", "Bold");
    return font;
}

const Font& sansBold() {
    static const Font font("DejaVu Sans", "Bold");
    return font;
}

// Must come before textWidth or drawText, which use the font set in cr. With hinting off, glyph
// shapes and advances are not snapped to pixels and scale evenly with the size.
void useFont(cairo_t* cr, const Font& font, double size) {
    cairo_set_font_face(cr, font.face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// This is the distance the pen moves, not the width of the ink, so trailing spaces count.
double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// align is the share of the width left of x: 0 starts at x, 0.5 centres and 1 ends there. A text
// 80 wide at x 100 with align 0.5 starts at 60. y is the baseline.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double align, Rgb fill,
              Rgb outlineColour, double outlineWidth) {
    cairo_save(cr);
    const double left = x - textWidth(cr, text) * align;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outlineColour);
        // The stroke is centred on the contour and the fill then covers its inner half, so twice
        // the width leaves outlineWidth visible outside. Filling first would let the outline eat
        // into the letters.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Text that is too wide is squeezed sideways only and keeps its height: 200 wide with a limit of
// 150 is scaled by 0.75. The outline is squeezed along with it.
void drawTextFit(cairo_t* cr, const std::string& text, double x, double y, double align,
                 double maxWidth, Rgb fill, Rgb outlineColour, double outlineWidth) {
    const double w = textWidth(cr, text);
    // The second test keeps a text without width away from the division below.
    if (w <= maxWidth || w <= 0) {
        drawText(cr, text, x, y, align, fill, outlineColour, outlineWidth);
        return;
    }
    cairo_save(cr);
    // Moving the origin to the anchor first makes the squeeze work around x, so the text stays
    // aligned there.
    cairo_translate(cr, x, y);
    cairo_scale(cr, maxWidth / w, 1.0);
    drawText(cr, text, 0, 0, align, fill, outlineColour, outlineWidth);
    cairo_restore(cr);
}

}  // namespace artkit
