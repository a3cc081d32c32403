// SPDX-License-Identifier: MIT
// Mock screens put together from the sheets the way the game draws them: for
// every image set, a play field with each enemy kind at its size from
// game.ini, bullets, a banana with its glow, reflections and the player; and
// the title screen with its picture, typed logo and menu rows. Sprites are
// scaled with nearest sampling and their source rectangles repeat past the
// sheet edge, as the game's textures do.
#include "tools/preview/scenes.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/artkit/artkit.h"

namespace preview {

namespace {

using namespace artkit;

// Rebuilds game screens from the bitmap sheets and saves them as PNG files. writeScenes reads the
// settings once, checks that the sheets for a screen exist, then calls playField for each image
// set and titleScreen once. Both load their sheets as Sprite objects, paint onto a 640 x 480
// surface in back to front order and write it out. Sprite turns the key colour into transparency
// on loading, and its drawCentre does all the sampling. The list of written paths goes back to the
// caller.
constexpr double kPi = 3.14159265358979323846;

// A sheet with its key made transparent, ready to be sampled.
class Sprite {
public:
    // With cornerKey set, the key argument is ignored and pixel (0,0) decides, so callers pass an
    // empty colour for it.
    Sprite(const Image& image, bool cornerKey, Rgb key) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
        cairo_surface_flush(surface_);
        const Rgb k = cornerKey ? image.at(0, 0) : key;
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < image.height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(stride) * y);
            for (int x = 0; x < image.width; ++x) {
                Rgb p = image.at(x, y);
                // ARGB32 holds colours multiplied by alpha. Here alpha is either 0 or full, so the
                // key becomes plain 0 and other pixels keep their values unchanged.
                row[x] = p == k ? 0 : 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
            }
        }
        cairo_surface_mark_dirty(surface_);
    }
    ~Sprite() { cairo_surface_destroy(surface_); }
    // The surface is released in the destructor, so a copy would release it a second time.
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // The source rectangle centred on (cx, cy), scaled, turned by angle
    // (degrees, counterclockwise on the screen), at alpha.
    void drawCentre(cairo_t* cr, int sx, int sy, int sw, int sh, double cx, double cy,
                    double scaleX, double scaleY, double angle = 0, double alpha = 1) const {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Cairo turns clockwise for positive angles when y grows downwards; the minus makes
        // positive mean counterclockwise.
        cairo_rotate(cr, -angle * kPi / 180);
        cairo_scale(cr, scaleX, scaleY);
        // Puts the middle of the source cell on the origin, so turning and scaling happen about
        // it. For sx 256 and sw 64 the offset is -288, which brings sheet column 288 to x 0.
        cairo_set_source_surface(cr, surface_, -sx - sw / 2.0, -sy - sh / 2.0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        // Lets a cell run past the sheet's edge: columns 512 and 513 of a sheet 512 wide show
        // columns 0 and 1.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_rectangle(cr, -sw / 2.0, -sh / 2.0, sw, sh);
        // The clip limits the paint to one cell, as cairo_paint_with_alpha would otherwise cover
        // the whole surface with the repeated sheet. The restore below removes it.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    void drawTopLeft(cairo_t* cr, int sx, int sy, int sw, int sh, double x, double y, double scale,
                     double alpha = 1) const {
        // The centre is half the scaled size away from the corner: 640 x 480 at scale 1 from (0,
        // 0) is centred on (320, 240).
        drawCentre(cr, sx, sy, sw, sh, x + sw * scale / 2, y + sh * scale / 2, scale, scale, 0,
                   alpha);
    }

private:
    cairo_surface_t* surface_;
};

// Reads lines of the form name = value. A file that cannot be opened gives an empty map, lines
// without an equals sign are skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> readSettings(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Carriage returns count as blanks, so files with Windows line ends work. Text made up of
        // blanks becomes an empty string.
        auto trim = [](std::string s) {
            size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        std::string value = line.substr(eq + 1);
        // Cuts a trailing comment, so "24 # small" yields 24 and a value cannot contain a #
        // itself.
        size_t hash = value.find('#');
        if (hash != std::string::npos) value = value.substr(0, hash);
        out[trim(line.substr(0, eq))] = trim(value);
    }
    return out;
}

// Kind 5 is looked up as ENEMY_05_SIZE; a kind without an entry gets 16.
int enemySize(const std::map<std::string, std::string>& ini, int kind) {
    char key[32];
    std::snprintf(key, sizeof key, "ENEMY_%02d_SIZE", kind);
    auto it = ini.find(key);
    return it == ini.end() ? 16 : std::atoi(it->second.c_str());
}

// An enemy kind with the upper left corner and side of its square cell on the sheet.
struct EnemyCell {
    int kind, sx, sy, s;
};

// Kinds from 16 up refer to enemy2.bmp, the rest to enemy.bmp, so equal corners in the two groups
// do not clash. The order must match the spots in playField.
constexpr EnemyCell kEnemyCells[] = {
    {1, 0, 0, 128},     {2, 128, 0, 128}, {3, 0, 128, 128}, {4, 128, 128, 128}, {5, 386, 0, 128},
    {6, 256, 128, 128}, {15, 0, 0, 128},  {16, 0, 0, 256},  {17, 256, 0, 256},  {18, 0, 256, 256}};

void writePng(cairo_surface_t* s, const std::string& path) {
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw ArtError("cannot write " + path);
}

void playField(const std::string& root, const std::string& folder, const std::string& out,
               const std::map<std::string, std::string>& ini) {
    const Sprite back(readBmp(root + folder + "back.bmp"), false, kKeyGreen);
    const Sprite enemy(readBmp(root + folder + "enemy.bmp"), true, {});
    const Sprite enemy2(readBmp(root + folder + "enemy2.bmp"), true, {});
    const Sprite player(readBmp(root + folder + "player.bmp"), true, {});
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
    cairo_t* cr = cairo_create(s);
    setColour(cr, kBlack);
    cairo_paint(cr);
    back.drawTopLeft(cr, 0, 0, 640, 480, 0, 0, 1);
    // Where each kind stands: the small ones in a row, the big ones below.
    const double spots[][2] = {{60, 70},  {140, 70}, {220, 70},  {300, 70},  {380, 70},
                               {460, 70}, {560, 90}, {100, 250}, {300, 250}, {500, 250}};
    // Entry i of kEnemyCells stands at spots[i], so a new kind needs a row in both tables and a
    // higher limit here.
    for (int i = 0; i < 10; ++i) {
        const EnemyCell& c = kEnemyCells[i];
        const double size = enemySize(ini, c.kind);
        // The setting is half the drawn width: size 16 gives 32 pixels, a scale of 0.25 for a 128
        // cell and 0.125 for a 256 one.
        const double sc = size * 2 / c.s;
        const Sprite& sheet = c.kind >= 16 ? enemy2 : enemy;
        sheet.drawCentre(cr, c.sx, c.sy, c.s, c.s, spots[i][0], spots[i][1], sc, sc,
                         c.kind == 3 || c.kind == 4 ? -30 : 0);
    }
    // An item carrier's bananas, a loose banana with its glow, bullets, a
    // ring of reflections and the player.
    for (int i = 0; i < 2; ++i) {
        // Two bananas stand opposite each other, at 30 and 210 degrees on a circle of 20 round the
        // first enemy. The sine is subtracted because y grows downwards, so the first lands at
        // about (77.3, 60).
        double a = (180.0 * i + 30) * kPi / 180;
        enemy.drawCentre(cr, 256, 64, 64, 64, 60 + std::cos(a) * 20, 70 - std::sin(a) * 20, 0.3,
                         0.3);
    }
    enemy.drawCentre(cr, 256, 64, 64, 64, 580, 200, 1, 1, 40);
    // The glow goes over the banana at half alpha, with the same centre and angle so that they
    // stay aligned.
    enemy.drawCentre(cr, 320, 0, 64, 64, 580, 200, 1, 1, 40, 0.5);
    enemy.drawCentre(cr, 256, 64, 64, 64, 600, 250, 0.5, 0.5, 100);
    for (int i = 0; i < 8; ++i)
        enemy.drawCentre(cr, 256, 0, 64, 64, 200 + 30 * i, 380 - 8 * std::sin(i), 1, 1);
    for (int i = 0; i < 8; ++i) {
        double a = 45.0 * i;
        // Four neighbouring cells are used twice round the ring, the scale runs through 1, 1.2 and
        // 1.4, and each piece is turned by its own angle on the ring.
        enemy.drawCentre(cr, 384 + 32 * (i % 4), 224, 32, 32, 470 + std::cos(a * kPi / 180) * 40,
                         410 - std::sin(a * kPi / 180) * 40, 1 + 0.2 * (i % 3), 1 + 0.2 * (i % 3),
                         a);
    }
    player.drawCentre(cr, 0, 0, 128, 128, 120, 410, 0.7, 0.7, 20);
    player.drawCentre(cr, 256, 0, 128, 128, 220, 440, 0.7, 0.7, 0);
    cairo_destroy(cr);
    // Drops the final slash, so image1/ gives scene_image1.png. writeScenes builds the same name
    // again for its list, so change both together.
    std::string name = folder.substr(0, folder.size() - 1);
    writePng(s, out + "scene_" + name + ".png");
    cairo_surface_destroy(s);
}

void text(cairo_t* cr, const Sprite& font, const std::string& line, double x, double y,
          double scale) {
    const std::string table =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.()[]#$%&'\"!?^+-*/=;:";
    for (char ch : line) {
        // The position in the table picks the cell, 16 to a row, so the table must follow the
        // order of the font sheet. 'a' is at 36, which is column 4 of row 2, or (128, 96).
        size_t i = table.find(ch);
        if (i != std::string::npos)
            font.drawTopLeft(cr, int(32 * (i % 16)), int(48 * (i / 16)), 32, 48, x, y, scale);
        // Advances for characters outside the table too, which is how a space leaves its gap.
        x += 32 * scale;
    }
}

void titleScreen(const std::string& root, const std::string& out) {
    const Sprite back(readBmp(root + "image/back.bmp"), false, kKeyGreen);
    const Sprite title(readBmp(root + "image/title.bmp"), false, kKeyGreen);
    const Sprite enemy(readBmp(root + "image/enemy.bmp"), true, {});
    const Sprite player(readBmp(root + "image/player.bmp"), true, {});
    const Sprite font(readBmp(root + "font/font.bmp"), false, kKeyGreen);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
    cairo_t* cr = cairo_create(s);
    setColour(cr, kBlack);
    cairo_paint(cr);
    // The extra 2 percent leaves 4.8 pixels above and below, more than the 2.8 or so that the
    // half-degree turn takes at the corners. The alpha lets the black ground darken the picture.
    back.drawCentre(cr, 0, 0, 640, 480, 320, 240, 1.02, 1.02, 0.5, 192.0 / 255);
    title.drawTopLeft(cr, 0, 0, 512, 512, 240, 0, 1);
    text(cr, font, "RUNELLE DRIVE 2", 80, 40, 1);
    const char* rows[] = {"TUTORIAL",
                          "EASY   59:59:983 000000000",
                          "NORMAL 59:59:983 000000000",
                          "HARD   59:59:983 000000000",
                          "HELL   59:59:983 000000000",
                          "STAFF"};
    // At half scale a character takes 16 x 24 pixels, so rows 40 apart leave 16 between them.
    for (int r = 0; r < 6; ++r) text(cr, font, rows[r], 120, 200 + 40 * r, 0.5);
    player.drawCentre(cr, 0, 0, 128, 128, 88, 256, 0.4, 0.4);
    // Steps through a two by two block of cells: i of 3 gives column 1 of row 1, at (128, 128).
    for (int i = 0; i < 4; ++i)
        enemy.drawCentre(cr, 128 * (i % 2), 128 * (i / 2), 128, 128, 420 + 30 * i, 440 - 10 * i,
                         0.2, 0.2, 20.0 * i);
    cairo_destroy(cr);
    writePng(s, out + "scene_title.png");
    cairo_surface_destroy(s);
}

}  // namespace

std::vector<std::string> writeScenes(const std::string& root, const std::string& out) {
    std::vector<std::string> written;
    const auto ini = readSettings(root + "level/game.ini");
    auto has = [&](std::initializer_list<const char*> files, const std::string& folder) {
        for (const char* f : files)
            if (!std::filesystem::exists(root + folder + f)) return false;
        return true;
    };
    for (const char* folder : {"image/", "image1/", "image2/", "image3/", "image4/"}) {
        // An incomplete set is passed over without an error and adds no path to the list.
        if (!has({"back.bmp", "enemy.bmp", "enemy2.bmp", "player.bmp"}, folder)) continue;
        playField(root, folder, out, ini);
        written.push_back(out + "scene_" + std::string(folder).substr(0, std::strlen(folder) - 1) +
                          ".png");
    }
    // These names already carry their folders, hence the empty folder argument that follows.
    if (has({"image/back.bmp", "image/title.bmp", "image/enemy.bmp", "image/player.bmp",
             "font/font.bmp"},
            "")) {
        titleScreen(root, out);
        written.push_back(out + "scene_title.png");
    }
    return written;
}

}  // namespace preview
