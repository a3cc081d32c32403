// SPDX-License-Identifier: MIT
// Key names and the rules of binding keys and pad buttons.
#include "platform/tarn_bindings.h"

#include <cstdio>
#include <cstring>

namespace tarn {

namespace {

// Turns key codes into names and back, and changes bindings without letting two actions share a
// key or pad button. Both name directions try a letter or digit first, then the table, then a
// numeric "key" form, so they stay inverse for valid codes. The two bind functions filter the
// value through their bindable check, then hand the matching array to one shared swap.
struct NamedKey {
    int key;
    const char* name;
};

// Keys whose name is not their own character (SDL 1.2 key codes). Letters
// and digits are named by themselves.
constexpr NamedKey kNamedKeys[] = {
    {8, "backspace"},    {9, "tab"},           {13, "return"},    {32, "space"},
    {39, "quote"},       {44, "comma"},        {45, "minus"},     {46, "period"},
    {47, "slash"},       {59, "semicolon"},    {61, "equals"},    {91, "leftbracket"},
    {92, "backslash"},   {93, "rightbracket"}, {96, "backquote"}, {127, "delete"},
    {256, "kp0"},        {257, "kp1"},         {258, "kp2"},      {259, "kp3"},
    {260, "kp4"},        {261, "kp5"},         {262, "kp6"},      {263, "kp7"},
    {264, "kp8"},        {265, "kp9"},         {266, "kpperiod"}, {267, "kpdivide"},
    {268, "kpmultiply"}, {269, "kpminus"},     {270, "kpplus"},   {271, "kpenter"},
    {273, "up"},         {274, "down"},        {275, "right"},    {276, "left"},
    {277, "insert"},     {278, "home"},        {279, "end"},      {280, "pageup"},
    {281, "pagedown"},   {303, "rshift"},      {304, "lshift"},   {305, "rctrl"},
    {306, "lctrl"},      {307, "ralt"},        {308, "lalt"},
};

bool ownCharacter(int key) {
    return (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

bool inRange(int key) {
    return key > 0 && key < TARN_KEY_COUNT;
}

}  // namespace

bool keyBindable(int key) {
    if (!inRange(key)) return false;
    if (key == TARN_KEY_ESCAPE || key == TARN_KEY_O || key == TARN_KEY_R || key == TARN_KEY_F)
        return false;
    if (key >= TARN_KEY_UP && key <= TARN_KEY_LEFT) return false;
    // F1 to F15.
    if (key >= TARN_KEY_F1 && key <= TARN_KEY_F1 + 14) return false;
    return true;
}

bool padBindable(int button) {
    return button >= 0 && button < kPadButtonLimit && (button < 3 || button > 5);
}

// Does no range check: a negative code still yields text, such as "key-5", which keyFromName turns
// down.
std::string keyName(int key) {
    if (ownCharacter(key)) return std::string(1, static_cast<char>(key));
    for (const NamedKey& k : kNamedKeys)
        if (k.key == key) return k.name;
    char text[16];
    std::snprintf(text, sizeof text, "key%d", key);
    return text;
}

int keyFromName(const std::string& name) {
    if (name.size() == 1 && ownCharacter(name[0])) return name[0];
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.key;
    // At most three digits pass, so the sum below stays within 999 and cannot overflow.
    if (name.size() > 3 && name.compare(0, 3, "key") == 0 && name.size() <= 6) {
        int key = 0;
        for (size_t i = 3; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return -1;
            key = key * 10 + (name[i] - '0');
        }
        // Only the form keyName gives: no leading zero, no key with a name.
        if (name[3] == '0' || !inRange(key) || keyName(key) != name) return -1;
        return key;
    }
    return -1;
}

namespace {

void bindSwapping(int (&slots)[TARN_ACTION_COUNT], int action, int value) {
    if (action < 0 || action >= TARN_ACTION_COUNT) return;
    // Must run before the slot is overwritten, since it hands out the old value. With keys z, x,
    // c, p, binding action 0 to x gives x, z, c, p; rebinding a slot to its own value changes
    // nothing.
    for (int& other : slots)
        if (other == value) other = slots[action];
    slots[action] = value;
}

}  // namespace

// A key that may not be bound is ignored silently, leaving the bindings as they were.
void bindKey(TarnBindings& b, int action, int key) {
    if (keyBindable(key)) bindSwapping(b.keys, action, key);
}

void bindPad(TarnBindings& b, int action, int button) {
    if (padBindable(button)) bindSwapping(b.pads, action, button);
}

}  // namespace tarn
