#pragma once
// Find and replace on an editor model, with the search it remembers for "find next".
//
// Contract:
// - Lines are searched in their tab-expanded form, line by line, from the caret; there is no
//   wrap-around. A line is the text's line: under word wrap, a row and its continuation rows
//   searched as one text, so that a match may cover several rows, and "^", "$" and the whole-word
//   test hold at the line's own start and end, never at a row's. Word wrap therefore never changes
//   what is found or replaced. A match never covers half of a double-byte character.
// - Find selects the match across the rows it covers: forward the caret ends after it, backward at
//   its start. Without a match the selection collapses at the caret and the caret stays. A search
//   text that is empty, or a regular expression that does not compile, returns false and changes
//   nothing.
// - Find and ReplaceAll remember their text and options (Find without qzfoEntire); FindContinue
//   repeats the remembered search from the caret's place in its line. A forward search that ended
//   on an empty match moves on by one character when it is repeated from that same place.
// - ReplaceAll replaces every match, left to right, in the selection (a stream or a column block)
//   or from the caret to the end; qzfoBackward is not read. "^" matches where the searched part of
//   each line starts (the caret or the selection's start on the first line, the block's left
//   column on each row of a column block, else the line's start), as Find would match it, and
//   never again after a replacement; "$" matches only at the line's end. Replaced text is not
//   searched again. Changed lines are written back whole (tabs become blanks) and wrapped again.
//   A ReplaceAll that changes the lines marks the text modified and is one undo step, which gives
//   back the text, caret and selection before it; one that changes nothing changes nothing else.
// - After a ReplaceAll the caret and the selection stay at their offsets in their lines' text, in
//   the rows the lines are wrapped into now (one that stood at the end of a row that goes on
//   stays at a row's end where its offset ends one; a column block's corner past that end keeps
//   its row of its line and its column), each moved off a trail byte to its character's end, and
//   the caret kept on the text as after every edit.
// - Time is linear in the text searched: each line is read once per search.

#include "editor/model/QzPadScan.h"
#include "editor/model/QzPadTypes.h"

#include <string>

class TQzPadModel;

class TQzPadSearch {
public:
    explicit TQzPadSearch(TQzPadModel& pad) : pad_(pad) {}

    bool Find(const std::string& Text, TQzFindOptions Options);
    bool FindContinue();
    bool ReplaceAll(const std::string& FindText, const std::string& ReplaceText, TQzFindOptions Options);

    const std::string& SearchText() const { return text_; }
    TQzFindOptions SearchOptions() const { return options_; }

private:
    bool Search(const odregexp::TCompiledPattern& compiled, TQzFindOptions options);

    TQzPadModel& pad_;
    std::string text_;
    TQzFindOptions options_;
    // Where the last forward search left an empty match (the caret stays on it).
    bool emptyMatch_ = false;
    TPoint emptyMatchAt_;
};
