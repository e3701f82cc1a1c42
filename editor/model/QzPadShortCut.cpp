/*
 * Keeps the editor's key bindings as a list of items, each pairing a command with a key and shift
 * state, and maps a pressed key back to its command. ResetToDefaultShortCut fills the list from a
 * fixed table of packed shortcut values, unpacking each into key and shift. LoadFromFile builds a
 * new list from "command,shortcut" lines and puts it in place only after the whole file is read,
 * and SaveToFile writes the same format back. FindShortCut answers the first item whose packed
 * shortcut equals the key, so where two items share a shortcut the earlier one wins.
 */
#include "editor/model/QzPadShortCut.h"

#include <cerrno>
#include <cstring>

#include "controls/common/QzString.h"
#include "editor/model/QzFileError.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// A command and its shortcut in the packed form that ShortCutToKey splits into key and shift
// state.
struct DefaultBinding {
    TQzPadCommand command;
    TShortCut shortCut;
};

// The default bindings in table order; the second bindings of Cut, Copy and Paste come last.
const DefaultBinding kDefaults[] = {
    {qzcMoveLeft, 37},           {qzcMoveWordLeft, 16421},     {qzcMoveRight, 39},
    {qzcMoveWordRight, 16423},   {qzcMoveUp, 38},              {qzcScrollUp, 16422},
    {qzcMoveDown, 40},           {qzcScrollDown, 16424},       {qzcPageUp, 33},
    {qzcPageDown, 34},           {qzcLineBegin, 36},           {qzcLineEnd, 35},
    {qzcTop, 16420},             {qzcBottom, 16419},           {qzcGotoLine, 16455},
    {qzcMoveBottomScreen, 16418}, {qzcMoveTopScreen, 16417},   {qzcSelLeft, 8229},
    {qzcSelWordLeft, 24613},     {qzcSelRight, 8231},          {qzcSelWordRight, 24615},
    {qzcSelUp, 8230},            {qzcSelDown, 8232},           {qzcSelPageUp, 8225},
    {qzcSelPageDown, 8226},      {qzcSelLineBegin, 8228},      {qzcSelLineEnd, 8227},
    {qzcSelTop, 24612},          {qzcSelBottom, 24611},        {qzcSelectAll, 16449},
    {qzcDeleteChar, 46},         {qzcDeletePrevChar, 8},       {qzcDeleteWord, 16468},
    {qzcDeletePrevWord, 16392},  {qzcDeleteLine, 16473},       {qzcDeleteEOL, 24665},
    {qzcDeleteSelBlock, 16430},  {qzcInsertCR, 13},            {qzcInsertTab, 9},
    {qzcInsertNewLine, 8205},    {qzcUndo, 16474},             {qzcRedo, 24666},
    {qzcCut, 16472},             {qzcCopy, 16451},             {qzcPaste, 16470},
    {qzcToggleBlockMode, 16450}, {qzcToggleEditMode, 45},      {qzcBlockIndent, 24649},
    {qzcBlockUnindent, 24661},   {qzcSetBookmark0, 24624},     {qzcSetBookmark1, 24625},
    {qzcSetBookmark2, 24626},    {qzcSetBookmark3, 24627},     {qzcSetBookmark4, 24628},
    {qzcSetBookmark5, 24629},    {qzcSetBookmark6, 24630},     {qzcSetBookmark7, 24631},
    {qzcSetBookmark8, 24632},    {qzcSetBookmark9, 24633},     {qzcGotoBookmark0, 16432},
    {qzcGotoBookmark1, 16433},   {qzcGotoBookmark2, 16434},    {qzcGotoBookmark3, 16435},
    {qzcGotoBookmark4, 16436},   {qzcGotoBookmark5, 16437},    {qzcGotoBookmark6, 16438},
    {qzcGotoBookmark7, 16439},   {qzcGotoBookmark8, 16440},    {qzcGotoBookmark9, 16441},
    {qzcSelectNone, 27},         {qzcOpenFile, 16397},         {qzcForwardMatchBrace, 16477},
    {qzcBackwardMatchBrace, 16475}, {qzcShowCodeTemplates, 16458}, {qzcToggleImeInputMode, 8224},
    {qzcCut, 8238},              {qzcCopy, 16429},             {qzcPaste, 8237},
};
// The count is checked when compiling, so adding or removing a default without changing the count
// stops the build.
static_assert(sizeof(kDefaults) / sizeof(kDefaults[0]) == 78, "78 default bindings");

// The command of a binding line's first field: a decimal number or a value name. False when the
// field names no command of 0..81.
bool ParseCommand(const std::string& field, TQzPadCommand& command) {
    // An empty first field names no command, so the line is skipped.
    if (field.empty())
        return false;
    // A field starting with a digit is read as a number, and StrToIntDef falls back to 0 when it
    // does not convert.
    if (field[0] >= '0' && field[0] <= '9') {
        int value = StrToIntDef(field, 0);
        // Out-of-range numbers are turned down rather than cast, so the cast below always gives a
        // command value below the count.
        if (value < 0 || value >= QzPadCommandCount)
            return false;
        command = static_cast<TQzPadCommand>(value);
        return true;
    }
    // Any other field is looked up as a command name.
    return EditorCommandFromName(field, command);
}

}  // namespace

std::string TQzShortCutItem::DisplayName() const {
    // A command value at or past the count reads the name of entry 0 rather than reading past the
    // table.
    const char* name = EditorCommandString[EditorCommand < QzPadCommandCount ? EditorCommand : 0];
    return name;
}

void TQzShortCutItem::Assign(const TQzShortCutItem& other) {
    // Key and shift are copied through the packed shortcut, then the command.
    SetShortCut(other.GetShortCut());
    EditorCommand = other.EditorCommand;
}

TQzShortCutItem& TQzShortCut::Add() {
    // Items are owned through unique_ptr, so the reference returned here stays valid when later
    // pushes grow the vector.
    items_.push_back(std::make_unique<TQzShortCutItem>());
    return *items_.back();
}

TQzShortCutItem& TQzShortCut::AddShortCut(TQzPadCommand command, TVirtualKey key, TShiftState shift) {
    TQzShortCutItem& item = Add();
    item.EditorCommand = command;
    item.Key = key;
    item.ShiftState = shift;
    return item;
}

void TQzShortCut::Assign(const TQzShortCut& other) {
    // Self-assignment returns at once; otherwise clearing items_ first would leave nothing to
    // copy.
    if (&other == this)
        return;
    items_.clear();
    items_.reserve(other.items_.size());
    for (const auto& item : other.items_)
        Add().Assign(*item);
}

TQzPadCommand TQzPadShortCut::FindShortCut(TVirtualKey key, TShiftState shift) const {
    TShortCut word = ::ShortCut(key, shift);
    // A packed value whose low byte is zero carries no key, so it matches nothing, not even an
    // item whose key is unset.
    if ((word & 0xFF) == 0)
        return qzcNone;
    // A linear scan in list order; the first item with an equal packed shortcut decides.
    for (int i = 0; i < shortCut_.Count(); ++i) {
        const TQzShortCutItem& item = shortCut_.Items(i);
        if (item.GetShortCut() == word)
            return item.EditorCommand;
    }
    return qzcNone;
}

void TQzPadShortCut::ResetToDefaultShortCut() {
    shortCut_.Clear();
    for (const DefaultBinding& d : kDefaults) {
        TVirtualKey key;
        TShiftState shift;
        // Each table value is unpacked so that default items hold the same key and shift fields as
        // items loaded from a file.
        ShortCutToKey(d.shortCut, key, shift);
        shortCut_.AddShortCut(d.command, key, shift);
    }
}

bool TQzPadShortCut::LoadFromFile(const std::string& fileName) {
    if (!FileExists(fileName))
        return false;
    TStringList lines;
    if (!lines.LoadFromFile(fileName))
        return false;
    // Field 1 of a line is the command and field 2 the shortcut text.
    const TCharSet comma{','};
    TQzShortCut table;
    for (const std::string& line : lines.Strings) {
        TQzPadCommand command = qzcNone;
        // Lines whose command does not parse are skipped; a line with a valid command is still
        // added with whatever key TextToShortCut makes of its second field.
        if (!ParseCommand(GetWord(line, 1, comma), command))
            continue;
        TVirtualKey key;
        TShiftState shift;
        ShortCutToKey(TextToShortCut(GetWord(line, 2, comma)), key, shift);
        table.AddShortCut(command, key, shift);
    }
    // The bindings are replaced only after the whole file is read; a file with no valid line
    // leaves an empty list and still returns true.
    shortCut_.Assign(table);
    return true;
}

void TQzPadShortCut::SaveToFile(const std::string& fileName) const {
    std::string text;
    for (int i = 0; i < shortCut_.Count(); ++i) {
        const TQzShortCutItem& item = shortCut_.Items(i);
        text += EditorCommandName(item.EditorCommand);
        text += ',';
        text += ShortCutToText(item.GetShortCut());
        text += "\r\n";
    }
    std::string kept;
    // On failure EFCreateError carries the errno message when errno is set, else a fixed text,
    // along with what WriteFileAtomic reported in kept.
    if (!WriteFileAtomic(fileName, text, &kept))
        throw EFCreateError(fileName, errno ? std::strerror(errno) : "The file could not be written.", kept);
}
