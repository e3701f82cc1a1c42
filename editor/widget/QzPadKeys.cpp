// The table from Qt key codes to virtual-key codes.

#include "editor/widget/QzPadKeys.h"

#include "platform/gui/Controls.h"

namespace {

// One mapping from a Qt key code to a virtual-key code; the tables below are scanned front to back
// and the first matching entry wins.
struct TKeyEntry {
    int Qt;
    TVirtualKey Vk;
};

// Keys outside the letter, digit and function-key ranges. Shifted characters name the key they
// are typed with on a US layout.
constexpr TKeyEntry kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},       {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},          {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},        {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},          {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},             {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},          {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Hangul, VK_HANGUL},        {Qt::Key_Hangul_Hanja, VK_HANJA},
    {Qt::Key_Escape, VK_ESCAPE},        {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},         {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},              {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},            {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},          {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},        {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},      {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},        {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},            {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},         {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},            {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},              {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},          {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},             {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},           {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},           {Qt::Key_ParenRight, '0'},
    // Punctuation keys, plain and shifted.
    {Qt::Key_Semicolon, VK_OEM_1},      {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},       {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},      {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},      {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},          {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},      {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},      {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},   {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},     {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Keypad keys that produce characters (with NumLock on, or the operators).
constexpr TKeyEntry kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL},  {Qt::Key_Slash, VK_DIVIDE},
};

}  // namespace

TVirtualKey QzPadVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys are looked up first, so one Qt code can map two ways: Qt::Key_Plus gives VK_ADD
    // from the keypad but VK_OEM_PLUS from the main keyboard, and Qt::Key_Asterisk gives
    // VK_MULTIPLY instead of '8'.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (keypad) {
        // Keypad digits map by offset into the consecutive numpad codes: Qt::Key_7 with the keypad
        // flag gives VK_NUMPAD0 + 7.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<TVirtualKey>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        // A keypad key in neither the digit range nor this table, such as keypad Enter, falls
        // through to the main-keyboard mapping below.
        for (const TKeyEntry& e : kKeypadKeys)
            if (e.Qt == qtKey) return e.Vk;
    }
    // Letters, digits and function keys map by offset, which needs each range to be consecutive on
    // both sides: Qt::Key_C gives 'A' + 2 = 'C', and Qt::Key_F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<TVirtualKey>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<TVirtualKey>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<TVirtualKey>(VK_F1 + (qtKey - Qt::Key_F1));
    // Every remaining key is looked up in the main table, where several Qt codes share one virtual
    // key, as a shifted character and its base key do: Qt::Key_Colon and Qt::Key_Semicolon both
    // give VK_OEM_1.
    for (const TKeyEntry& e : kKeys)
        if (e.Qt == qtKey) return e.Vk;
    // Zero means the key has no virtual-key code, because it falls in no range and in no table.
    return 0;
}

// Forwards the keyboard modifiers and mouse buttons to ShiftStateFromQt and returns its result
// unchanged.
TShiftState QzPadShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    return ShiftStateFromQt(modifiers, buttons);
}
