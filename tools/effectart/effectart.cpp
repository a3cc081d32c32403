// SPDX-License-Identifier: MIT
// Writes resource/image/shot.bmp and resource/image/effect.bmp.
//
// Both are drawn additively and tinted by the game (the blast white with a
// green flash, bursts and rings in the colour of what exploded), so they are
// light on black with no key: black adds nothing. The effects are grey-scale;
// the blast is green of its own, the colour of everything that is the
// player's weapon. Every cell fades
// to pure black well before its border, or the quad's square edge would show.
//
// shot.bmp (256 x 256, drawn whole): the player's blast, also the clear
// sequence's big flare. A bright disc whose rim (radius 52) sits near the
// blast's reach at full power, a halo and eight soft rays that show the spin.
//
// effect.bmp (256 x 256): (0, 0, 128, 128) burst, (128, 0, 128, 128) ring,
// (0, 128, 256, 128) slash.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/artkit/artkit.h"

using namespace artkit;

namespace {

constexpr double kPi = 3.14159265358979323846;

double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double gauss(double x, double width) {
    return std::exp(-(x * x) / (width * width));
}

// The light of the effects: white at full strength, cool at the faint end.
constexpr Rgb kCoolFaint{150, 170, 205};

// Fills the rectangle of image with light: intensity(u, v) for u, v relative
// to the rectangle's top-left corner, sampled 2 x 2 per pixel, tinted from
// full at full strength to faint at the faint end, and forced to fall to
// black within three pixels of the rectangle's edges.
void paintLight(Image& image, int x0, int y0, int w, int h,
                const std::function<double(double, double)>& intensity, Rgb faint = kCoolFaint,
                Rgb full = kWhite) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (double oy : {0.25, 0.75})
                for (double ox : {0.25, 0.75}) sum += intensity(x + ox, y + oy);
            double v = std::clamp(sum / 4, 0.0, 1.0);
            double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
            v *= smoothstep(0, 3, edge - 1);
            Rgb c = mix(faint, full, std::sqrt(v));
            auto ch = [&](uint8_t cc) { return uint8_t(std::lround(cc * v)); };
            image.at(x0 + x, y0 + y) = Rgb{ch(c.r), ch(c.g), ch(c.b)};
        }
    }
}

// The blast is the player's own and green like the aim that fires it: mint at
// the core, deep green in the halo, so it never reads as an enemy's flash.
Image shotSheet() {
    Image image(256, 256);
    paintLight(
        image, 0, 0, 256, 256,
        [](double u, double v) {
            const double dx = u - 128, dy = v - 128;
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            const double core = 1 - smoothstep(30, 50, r);
            const double halo = 0.55 * gauss(r, 70);
            const double rim = 0.85 * gauss(r - 52, 4.5);
            const double petal = std::pow(0.5 + 0.5 * std::cos(8 * a), 5);
            const double rays = 0.55 * petal * gauss(r, 95) * smoothstep(20, 50, r);
            const double fine =
                0.12 * std::pow(0.5 + 0.5 * std::cos(24 * a + 1.0), 12) * gauss(r, 110);
            const double fade = 1 - smoothstep(104, 125, r);
            return (core * 0.9 + halo + rim + rays + fine) * fade;
        },
        Rgb{10, 150, 40}, Rgb{65, 195, 85});
    return image;
}

// The burst: hot core, a star of uneven spikes (fixed by the seed) and a
// scatter of embers, within a radius of 60.
double burst(const std::vector<double>& spikes, const std::vector<double>& embers, double u,
             double v) {
    const double dx = u - 64, dy = v - 64;
    const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    double value = 1.2 * gauss(r, 19) + 0.5 * gauss(r, 38);
    const int n = int(spikes.size());
    for (int i = 0; i < n; ++i) {
        const double at = 2 * kPi * (i + 0.3 * std::sin(i * 2.1)) / n;
        double d = std::remainder(a - at, 2 * kPi);
        const double len = spikes[i];
        const double width = 0.17 * (1 - std::min(r / len, 1.0)) + 0.03;
        value += 0.9 * gauss(d, width) * (1 - smoothstep(len * 0.5, len, r));
    }
    for (size_t i = 0; i + 2 < embers.size(); i += 3) {
        value += 0.9 * gauss(std::hypot(u - embers[i], v - embers[i + 1]), embers[i + 2]);
    }
    return value * (1 - smoothstep(50, 61, r));
}

// The ring: a crisp shock front at radius 50 with a haze inside it.
double ring(double u, double v) {
    const double r = std::hypot(u - 64, v - 64);
    const double front = gauss(r - 50, 3.2) + 0.35 * gauss(r - 53, 6);
    const double haze = 0.35 * gauss(r - 42, 11) * smoothstep(10, 40, r);
    return (front + haze) * (1 - smoothstep(57, 61, r));
}

// The slash: a crescent swept over the top of a circle around (128, 150),
// thick and bright in the middle, tapering to points at both ends.
double slash(double u, double v) {
    const double dx = u - 128, dy = v - 150;
    const double r = std::hypot(dx, dy);
    const double along = std::atan2(dx, -dy) / (65 * kPi / 180);  // -1 .. 1 over the arc
    if (std::abs(along) >= 1) return 0;
    const double taper = 1 - along * along;
    const double d = r - 110;
    const double edge = gauss(d, 1.2 + 6.5 * taper);
    const double core = gauss(d + 1, 0.6 + 2.4 * taper);
    const double inner = 0.35 * gauss(d + 10 * taper, 9 * taper + 0.5) * (d < 0);
    return (0.75 * edge + 0.7 * core + inner) * std::pow(taper, 0.6);
}

Image effectSheet() {
    Image image(256, 256);
    Rng rng(0x5eed0001);
    std::vector<double> spikes;
    for (int i = 0; i < 11; ++i) spikes.push_back(rng.range(34, 58));
    std::vector<double> embers;
    for (int i = 0; i < 9; ++i) {
        const double a = rng.range(0, 2 * kPi), r = rng.range(26, 48);
        embers.push_back(64 + std::cos(a) * r);
        embers.push_back(64 + std::sin(a) * r);
        embers.push_back(rng.range(1.2, 2.4));
    }
    paintLight(image, 0, 0, 128, 128,
               [&](double u, double v) { return burst(spikes, embers, u, v); });
    paintLight(image, 128, 0, 128, 128, ring);
    paintLight(image, 0, 128, 256, 128, slash);
    return image;
}

void run(int argc, char** argv) {
    if (argc < 2) throw ArtError("usage: effectart <resource folder>");
    const std::string out = argv[1];
    writeBmp(out + "/image/shot.bmp", padPow2(shotSheet(), kBlack));
    writeBmp(out + "/image/effect.bmp", padPow2(effectSheet(), kBlack));
}

}  // namespace

int main(int argc, char** argv) {
    return runGenerator("effectart", run, argc, argv);
}
