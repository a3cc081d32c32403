// SPDX-License-Identifier: MIT
// The cell tables of every sheet, as the drawing code reads them.
#include "tools/preview/sheets.h"

namespace preview {

namespace {

// Cells come out row by row, in the order of the table string, and each glyph becomes the label of
// its own cell.
std::vector<CellRect> fontCells() {
    // 83 glyphs of 32 x 48 in 16 columns.
    const std::string table =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.()[]#$%&'\"!?^+-*/=;:";
    std::vector<CellRect> cells;
    // The index alone places a cell: 'G' at 16 wraps to x 0, y 48, and the final ':' at 82 lands
    // at x 64, y 240. Inserting or moving a character shifts every cell after it.
    for (int i = 0; i < int(table.size()); ++i)
        cells.push_back({32 * (i % 16), 48 * (i / 16), 32, 48, std::string(1, table[i])});
    return cells;
}

std::vector<CellRect> font2Cells() {
    std::vector<CellRect> cells;
    const std::string digits = "0123456789:";
    for (int i = 0; i < int(digits.size()); ++i)
        cells.push_back({12 * i, 0, 12, 15, std::string(1, digits[i])});
    const char* labels[] = {"x2", "x4", "x8", "x16", "x32"};
    // Row 0 holds the digits, so labels start at row 1 and "x32" sits at y 80. The bound 5 must
    // match the number of labels.
    for (int row = 1; row <= 5; ++row) cells.push_back({0, row * 16, 36, 16, labels[row - 1]});
    return cells;
}

std::vector<CellRect> playerCells() {
    return {{0, 0, 128, 128, "pose 1"},
            {128, 0, 128, 128, "pose 2"},
            {256, 0, 128, 128, "damaged"},
            {384, 0, 128, 128, "overlay"}};
}

// Two kinds share the first cell. The three 64-pixel cells sit in the 128-pixel block above kind
// 6.
std::vector<CellRect> enemyCells() {
    return {{0, 0, 128, 128, "kind 1, 15"}, {128, 0, 128, 128, "kind 2"},
            {0, 128, 128, 128, "kind 3"},   {128, 128, 128, 128, "kind 4"},
            {386, 0, 128, 128, "kind 5"},   {256, 128, 128, 128, "kind 6"},
            {256, 0, 64, 64, "bullet"},     {320, 0, 64, 64, "glow"},
            {256, 64, 64, 64, "banana"},    {384, 224, 32, 32, "r1"},
            {416, 224, 32, 32, "r2"},       {448, 224, 32, 32, "r3"},
            {480, 224, 32, 32, "r4"}};
}

// Three quarters of a 512-pixel square; the lower right one has no cell.
std::vector<CellRect> enemy2Cells() {
    return {
        {0, 0, 256, 256, "kind 16"}, {256, 0, 256, 256, "kind 17"}, {0, 256, 256, 256, "kind 18"}};
}

// These cells overlap: "face" and "icon 4" are the lower quarters of "big face", so they cannot be
// taken as a partition of the sheet.
std::vector<CellRect> tamaCells() {
    return {{128, 64, 128, 64, "plate special"},
            {0, 64, 128, 64, "plate chat 1"},
            {0, 128, 128, 64, "plate chat 2"},
            {128, 0, 128, 64, "plate number"},
            {192, 192, 64, 64, "face"},
            {128, 128, 128, 128, "big face"},
            {64, 0, 64, 64, "icon 1"},
            {0, 192, 64, 64, "icon 2"},
            {0, 0, 64, 64, "icon 3"},
            {128, 192, 64, 64, "icon 4"}};
}

// The small cells stand right of the 640-pixel screen, the warnings starting 2 pixels below the
// 20-pixel row.
std::vector<CellRect> tutorialCells() {
    return {{0, 0, 640, 480, "tutorial"}, {640, 0, 20, 20, "m0"},      {660, 0, 20, 20, "m1"},
            {680, 0, 20, 20, "m2"},       {640, 22, 32, 32, "warn 1"}, {672, 22, 32, 32, "warn 2"}};
}

}  // namespace

// Returns ten single sheets followed by four for each of five folders, 30 in all. A sheet may have
// no cells, as tarn.bmp does.
std::vector<SheetSpec> allSheets() {
    std::vector<SheetSpec> sheets = {
        {"font/font.bmp", Mask::Green, false, fontCells()},
        {"image/font2.bmp", Mask::Corner, false, font2Cells()},
        {"image/title.bmp", Mask::Green, false, {{0, 0, 400, 480, "title (drawn whole)"}}},
        {"image/tutorial.bmp", Mask::Magenta, false, tutorialCells()},
        {"image/tama.bmp", Mask::Green, false, tamaCells()},
        {"image/shot.bmp", Mask::None, true, {{0, 0, 256, 256, "blast / flare"}}},
        {"image/effect.bmp",
         Mask::None,
         true,
         {{0, 0, 128, 128, "burst"}, {128, 0, 128, 128, "ring"}, {0, 128, 256, 128, "slash"}}},
        {"image/result.bmp", Mask::Green, false, {{0, 0, 640, 480, "result"}}},
        {"image/staff.bmp", Mask::Green, false, {{0, 0, 640, 480, "staff"}}},
        {"tarn.bmp", Mask::None, false, {}},
    };
    // Every set shares the same rectangles, so a change to one cell function applies to all five
    // folders.
    for (const char* folder : {"image/", "image1/", "image2/", "image3/", "image4/"}) {
        const std::string f = folder;
        sheets.push_back({f + "back.bmp", Mask::Green, false, {{0, 0, 640, 480, "screen"}}});
        sheets.push_back({f + "player.bmp", Mask::Corner, false, playerCells()});
        sheets.push_back({f + "enemy.bmp", Mask::Corner, false, enemyCells()});
        sheets.push_back({f + "enemy2.bmp", Mask::Corner, false, enemy2Cells()});
    }
    return sheets;
}

}  // namespace preview
