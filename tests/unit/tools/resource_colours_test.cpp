// SPDX-License-Identifier: MIT
// The classes of things on the play field, told apart by colour at a glance:
// the mean colour of each class, read from the generated sheets over the
// cells the drawing code cuts for it (or the colour the game draws it in),
// differs from the others it must stand apart from by a clear CIEDE2000
// distance in normal vision and in the three simulated dichromacies, in
// every image set. RUNELLE_COLOUR_TABLE=1 prints the table, the pairs not
// held included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/bmp_image.h"

namespace {

using bmp_image::Image;
using bmp_image::readResource;
using bmp_image::Rgb;

constexpr double kMinDistance = 20.0;

struct Vec3 {
    double a, b, c;
};

// ---- colour science ------------------------------------------------------

double toLinear(double v) {
    v /= 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Dichromacy at severity 1.0 after Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency"
// (IEEE TVCG 15(6), 2009), their table of matrices, applied to linear RGB.
constexpr Matrix kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

struct Vision {
    const char* name;
    const Matrix* matrix;
};
const Vision kVisions[] = {{"normal", &kIdentity},
                           {"deuteranopia", &kDeuteranopia},
                           {"protanopia", &kProtanopia},
                           {"tritanopia", &kTritanopia}};

// sRGB (0..255) as seen through the matrix, in CIELAB (D65).
Vec3 toLab(Vec3 srgb, const Matrix& m) {
    const double lin[3] = {toLinear(srgb.a), toLinear(srgb.b), toLinear(srgb.c)};
    double s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double rad) {
    const double d = rad * 180.0 / M_PI;
    return d < 0 ? d + 360 : d;
}
double radians(double deg) {
    return deg * M_PI / 180.0;
}

// CIEDE2000 (Sharma, Wu and Dalal, 2005), kL = kC = kH = 1.
double ciede2000(Vec3 p, Vec3 q) {
    const double c1 = std::hypot(p.b, p.c), c2 = std::hypot(q.b, q.c);
    const double cm7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.b, a2 = (1 + g) * q.b;
    const double cp1 = std::hypot(a1, p.c), cp2 = std::hypot(a2, q.c);
    const double h1 = (a1 == 0 && p.c == 0) ? 0 : degrees(std::atan2(p.c, a1));
    const double h2 = (a2 == 0 && q.c == 0) ? 0 : degrees(std::atan2(q.c, a2));
    const double dL = q.a - p.a, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));
    const double lm = (p.a + q.a) / 2, cm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) <= 180) {
            hm = (h1 + h2) / 2;
        } else {
            hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(radians(hm - 30)) + 0.24 * std::cos(radians(2 * hm)) +
                     0.32 * std::cos(radians(3 * hm + 6)) - 0.20 * std::cos(radians(4 * hm - 63));
    const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    const double sc = 1 + 0.045 * cm, sh = 1 + 0.015 * cm * t;
    const double cm7p = std::pow(cm, 7);
    const double rt = -2 * std::sqrt(cm7p / (cm7p + std::pow(25.0, 7))) *
                      std::sin(radians(60 * std::exp(-std::pow((hm - 275) / 25, 2))));
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

TEST(ResourceColours, Ciede2000MatchesThePublishedTestPairs) {
    // Pairs 1, 7, 17 and 25 of Sharma, Wu and Dalal's table.
    EXPECT_NEAR(ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(ciede2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(ciede2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    EXPECT_NEAR(ciede2000({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644,
                1e-4);
    // White stays white and pure red loses its redness without red cones.
    const Vec3 white = toLab({255, 255, 255}, kProtanopia);
    EXPECT_NEAR(white.a, 100, 0.5);
    EXPECT_LT(std::hypot(toLab({255, 0, 0}, kProtanopia).b, 0), 25);
}

// ---- the classes ---------------------------------------------------------

struct Cut {
    const char* file;  // in the set's folder, or in "image/" when shared
    bool shared;
    int x, y, w, h;
};

// How a sheet's texels count: every one but the key of its top-left pixel
// (or the magenta key, on a sheet loaded with it), or, on a sheet drawn
// added onto the screen, each by the light it adds (black adds nothing). A
// class the game draws in a colour of its own, not from a sheet, is that
// colour.
enum class Rule { TopLeftKey, MagentaKey, Additive, Drawn };

// Which other classes a class must stand apart from. The things on our
// sheets stand apart from each other. The enemy bullets, the one thing a
// player must never lose, stand apart from everything, the drawn states
// too. The drawn states (colours the game's rules give: a shielded boss's
// glow, a knocked enemy's tint, the HUD's warnings) are held against the
// bullets, which cross the glow as a boss fires, fly among knocked enemies
// and pass under the red clock when the time runs low.
enum class Scope { Sheet, Everything, State };

struct ClassCuts {
    const char* name;
    Rule rule;
    std::vector<Cut> cuts;
    Scope scope = Scope::Sheet;
    // The colour the game multiplies the texels by, or the colour it draws
    // for Rule::Drawn.
    Vec3 colour{255, 255, 255};
};

bool mustStandApart(const ClassCuts& a, const ClassCuts& b) {
    if (a.scope == Scope::Everything || b.scope == Scope::Everything) return true;
    return a.scope == Scope::Sheet && b.scope == Scope::Sheet;
}

// The cells of every class as the drawing code reads them: the ship's two
// poses, the blast (its ring is added onto the screen; the cursor is drawn in
// the same green by the game), the four reflection frames, the small and big
// enemy kinds, the enemy bullet, the banana with its glow.
const std::vector<ClassCuts>& classes() {
    static const std::vector<ClassCuts> list = {
        {"own ship", Rule::TopLeftKey, {{"player.bmp", false, 0, 0, 256, 128}}},
        {"own blast", Rule::Additive, {{"shot.bmp", true, 0, 0, 256, 256}}},
        {"own reflections", Rule::TopLeftKey, {{"enemy.bmp", false, 384, 224, 128, 32}}},
        {"enemies",
         Rule::TopLeftKey,
         {{"enemy.bmp", false, 0, 0, 256, 256},
          {"enemy.bmp", false, 256, 128, 128, 128},
          {"enemy.bmp", false, 386, 0, 126, 128},
          {"enemy2.bmp", false, 0, 0, 512, 512}}},
        {"enemy bullets",
         Rule::TopLeftKey,
         {{"enemy.bmp", false, 256, 0, 64, 64}},
         Scope::Everything},
        {"bananas",
         Rule::TopLeftKey,
         {{"enemy.bmp", false, 256, 64, 64, 64}, {"enemy.bmp", false, 320, 0, 64, 64}}},
        // A knocked enemy is drawn with its red and blue taken away.
        {"knocked enemies",
         Rule::TopLeftKey,
         {{"enemy.bmp", false, 0, 0, 256, 256},
          {"enemy.bmp", false, 256, 128, 128, 128},
          {"enemy.bmp", false, 386, 0, 126, 128},
          {"enemy2.bmp", false, 0, 0, 512, 512}},
         Scope::State,
         {0, 255, 0}},
        // A shielded boss's glow: (230, 0, 230) at full hit points, added at
        // an alpha of 128 to 255, three quarters on average.
        {"boss shield glow", Rule::Drawn, {}, Scope::State, {230 * 0.75, 0, 230 * 0.75}},
        // The HUD's warnings: the red bands, clock and limit text when the
        // time runs low, and the damage icon's two frames.
        {"HUD warning red", Rule::Drawn, {}, Scope::State, {255, 0, 0}},
        {"HUD damage icon",
         Rule::MagentaKey,
         {{"tutorial.bmp", true, 640, 22, 64, 32}},
         Scope::State},
    };
    return list;
}

Vec3 classMean(const std::string& set, const ClassCuts& k) {
    if (k.rule == Rule::Drawn) return k.colour;
    double r = 0, g = 0, b = 0, n = 0;
    for (const Cut& c : k.cuts) {
        const Image img = readResource((c.shared ? std::string("image/") : set) + c.file);
        EXPECT_TRUE(img.ok) << img.error;
        if (!img.ok) return {0, 0, 0};
        const Rgb key = k.rule == Rule::MagentaKey ? bmp_image::kMagenta : img.at(0, 0);
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) {
                const Rgb p = img.at(x, y);
                if (k.rule != Rule::Additive && p == key) continue;
                // An added texel counts by the light it adds: the faint
                // halo tints the screen far less than the core.
                const double w = k.rule == Rule::Additive ? std::max({p.r, p.g, p.b}) / 255.0 : 1.0;
                r += w * p.r;
                g += w * p.g;
                b += w * p.b;
                n += w;
            }
    }
    EXPECT_GT(n, 0) << k.name;
    if (n == 0) return {0, 0, 0};
    return {r / n * k.colour.a / 255, g / n * k.colour.b / 255, b / n * k.colour.c / 255};
}

TEST(ResourceColours, EveryClassStandsApartInEveryVisionAndImageSet) {
    const bool print = std::getenv("RUNELLE_COLOUR_TABLE") != nullptr;
    const auto& list = classes();
    for (const char* set : {"image/", "image1/", "image2/", "image3/", "image4/"}) {
        SCOPED_TRACE(set);
        std::vector<Vec3> means;
        for (const ClassCuts& k : list) means.push_back(classMean(set, k));
        if (print) {
            std::printf("%s mean colours:", set);
            for (size_t i = 0; i < list.size(); ++i)
                std::printf(" %s (%.0f,%.0f,%.0f)", list[i].name, means[i].a, means[i].b,
                            means[i].c);
            std::printf("\n");
        }
        for (const Vision& v : kVisions) {
            double smallest = 1e9;
            std::string closest;
            for (size_t i = 0; i < list.size(); ++i)
                for (size_t j = i + 1; j < list.size(); ++j) {
                    const double d =
                        ciede2000(toLab(means[i], *v.matrix), toLab(means[j], *v.matrix));
                    const bool checked = mustStandApart(list[i], list[j]);
                    if (checked) {
                        EXPECT_GE(d, kMinDistance)
                            << v.name << ": " << list[i].name << " vs " << list[j].name;
                    }
                    if (checked && d < smallest) {
                        smallest = d;
                        closest = std::string(list[i].name) + " / " + list[j].name;
                    }
                    if (print)
                        std::printf("  %-8s %-13s %-16s %-16s %5.1f%s\n", set, v.name, list[i].name,
                                    list[j].name, d, checked ? "" : " (not held)");
                }
            if (print)
                std::printf("  %-8s %-13s closest pair %s: %.1f\n", set, v.name, closest.c_str(),
                            smallest);
        }
    }
}

}  // namespace
