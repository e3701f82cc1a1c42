/*
 * Writes the pad's lines, or a range of them, as HTML or RTF text, coloured by the syntax
 * colouriser when one is set and highlighting is on. Each export fills a TStringList: a fixed
 * header, then one list line for each pad line in the clamped range, then a footer. SaveAsHTML and
 * SaveAsRTF export every line and hand the list to SaveStrings, which turns a failed write into
 * EFCreateError. Colouring parses each line from the syntax state stored on the line before it.
 */
#include "editor/model/QzPadExport.h"

#include "editor/model/QzFileError.h"
#include "editor/model/QzPadModel.h"
#include "editor/model/QzSyntax.h"
#include "platform/core/Cp949.h"
#include "platform/core/StringList.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Escapes one byte as an RTF hex escape, e.g. 0xB0 becomes \'b0; the buffer holds those four
// characters and the terminator.
std::string Hex2(unsigned char b)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\'%.2x", b);
    return buf;
}

// Colours are used only when a colouriser is set and the highlight option is on; otherwise every
// line is written plain.
bool Colouring(const TQzPadModel& pad)
{
    return pad.Syntax() && pad.HasOption(qzoHighlightSyntax);
}

// The colouriser's pieces of line i, parsed with the state stored on the line before it.
std::vector<TQzSyntaxItem> ParseLine(const TQzPadModel& pad, int i)
{
    int state = 0;
    if (i > 0)
        if (const TQzLineAttribute* a = pad.Lines().Attribute(i - 1))
            state = a->SyntaxState;
    TQzSyntax* syntax = pad.Syntax();
    syntax->Parse(pad.ExpandedLine(i), state);
    return syntax->ParsedItems();
}

// Clamps the range to the pad's lines: with 10 lines, from -5 and to 100 become 0 and 9. It
// returns false when nothing is left, e.g. from 12 on 10 lines, and then only the header and
// footer are written.
bool ClampRange(const TQzPadModel& pad, int& from, int& to)
{
    from = std::max(from, 0);
    to = std::min(to, pad.Lines().Count() - 1);
    return from <= to;
}

// Entry 0 is the font colour, used as \cf0, and entry 1 the pad colour, used as the background
// \cb1. Entries 2 to 12 hold the colouriser's colours, or the font colour without a colouriser.
// Every entry goes through ColorToRGB so that ExportToRTF can look up parsed colours by RGB value.
std::array<TColor, 13> ColorTable(const TQzPadModel& pad)
{
    std::array<TColor, 13> t;
    const TColor font = pad.Font().Color;
    t.fill(font);
    t[1] = pad.Color();
    if (const TQzSyntax* s = pad.Syntax()) {
        t[2] = s->CommentColor;
        t[3] = s->DirectiveColor;
        t[4] = s->KeywordColor1;
        t[5] = s->KeywordColor2;
        t[6] = s->KeywordColor3;
        t[7] = s->KeywordColor4;
        t[8] = s->KeywordColor5;
        t[9] = s->KeywordColor6;
        t[10] = s->NumberColor;
        t[11] = s->OperatorColor;
        t[12] = s->StringColor;
    }
    for (TColor& c : t)
        c = ColorToRGB(c);
    return t;
}

void SaveStrings(const TStringList& strings, const std::string& fileName)
{
    // errno is cleared so that only an error of this write is reported; a failure that sets none
    // is reported as EIO, and kept passes on the file holding the new text.
    errno = 0;
    std::string kept;
    if (!strings.SaveToFile(fileName, &kept))
        throw EFCreateError(fileName, std::strerror(errno ? errno : EIO), kept);
}

}  // namespace

// Escapes the characters HTML treats as markup, so the text inside PRE shows as written.
std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '\t': out += "&nbsp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string RtfEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // NUL bytes are dropped. A double-byte character is written as two hex escapes so that its
        // pair is never split; a lead byte at the very end is written alone.
        switch (b) {
        case '\\': out += "\\\\"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '\'': out += "\\'27"; break;
        case 0: break;
        case '\t': out += "\\tab "; break;
        case 12: out += "\\page "; break;
        case 13: out += "\\line "; break;
        default:
            if (IsDbcsLeadByte(b)) {
                out += Hex2(b);
                if (i + 1 < text.size())
                    out += Hex2(static_cast<unsigned char>(text[++i]));
            } else {
                out.push_back(static_cast<char>(b));
            }
        }
    }
    return out;
}

// Splits text into runs of single-byte and double-byte characters, each run prefixed by a font
// switch: \f0 is the pad's font and \f1 the second font of the table. For "ab" followed by one
// two-byte character, the output is \f0 ab\f1 and then the character's two hex escapes.
std::string RtfFontRuns(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const bool dbcs = IsDbcsLeadByte(static_cast<unsigned char>(text[i]));
        size_t j = i;
        // A double-byte run steps two bytes at a time, past each trail byte, so a trail byte is
        // never tested as a lead byte; a last lead byte without its trail takes j past the end,
        // which the next line clamps.
        while (j < text.size() && IsDbcsLeadByte(static_cast<unsigned char>(text[j])) == dbcs)
            j += dbcs ? 2 : 1;
        j = std::min(j, text.size());
        out += dbcs ? "\\f1 " : "\\f0 ";
        out += RtfEscape(text.substr(i, j - i));
        i = j;
    }
    return out;
}

void ExportToHTML(const TQzPadModel& pad, TStringList& strings, int from, int to)
{
    strings.Add("<HTML><HEAD>");
    strings.Add("<META NAME=\"Generator\" CONTENT=\"Pendrix\">");
    strings.Add("<TITLE>" + pad.FileName() + "</TITLE>");
    strings.Add("</HEAD>");
    strings.Add("<BODY>");
    strings.Add("<PRE>");
    if (ClampRange(pad, from, to)) {
        const bool colouring = Colouring(pad);
        for (int i = from; i <= to; ++i) {
            if (!colouring) {
                strings.Add(HtmlEscape(pad.ExpandedLine(i)));
                continue;
            }
            std::string line;
            for (const TQzSyntaxItem& item : ParseLine(pad, i)) {
                // A piece without a colour gets no FONT tag and shows in the page's default
                // colour.
                if (item.Color == clNone) {
                    line += HtmlEscape(item.Text);
                    continue;
                }
                const TColor rgb = ColorToRGB(item.Color);
                char tag[32];
                // Packs the RGB parts as six hex digits: red 255, green 128 and blue 0 give
                // #ff8000.
                std::snprintf(tag, sizeof tag, "<FONT COLOR=\"#%.6x\">",
                              static_cast<unsigned>((GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb)));
                line += tag + HtmlEscape(item.Text) + "</FONT>";
            }
            strings.Add(line);
        }
    }
    strings.Add("</PRE>");
    strings.Add("</BODY>");
    strings.Add("</HTML>");
}

void ExportToRTF(const TQzPadModel& pad, TStringList& strings, int from, int to)
{
    // The font table has two fonts: f0 is the pad's font, and f1, with character set 129, is the
    // one RtfFontRuns selects for double-byte runs.
    strings.Add("{\\rtf1\\ansi\\deff0{\\fonttbl {\\f0\\fnil " + RtfEscape(pad.Font().Name) +
                ";}{\\f1\\fnil\\fcharset129 " + RtfEscape(Cp949("굴림")) + ";}}");
    const std::array<TColor, 13> table = ColorTable(pad);
    std::string colors = "{\\colortbl";
    for (TColor c : table) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "\\red%d\\green%d\\blue%d;", GetRValue(c), GetGValue(c), GetBValue(c));
        colors += buf;
    }
    strings.Add(colors + "}");
    // \fs counts half points, so a 10-point font gives \fs20. The group opened here is closed by
    // the first of the two final braces.
    strings.Add("{\\fs" + std::to_string(pad.Font().Size * 2) + "\\cf0\\cb1 ");
    if (ClampRange(pad, from, to)) {
        const bool colouring = Colouring(pad);
        for (int i = from; i <= to; ++i) {
            std::string line;
            if (!colouring) {
                line = "\\cf0 " + RtfFontRuns(pad.ExpandedLine(i));
            } else {
                for (const TQzSyntaxItem& item : ParseLine(pad, i)) {
                    int index = 0;
                    if (item.Color != clNone) {
                        const TColor rgb = ColorToRGB(item.Color);
                        // The parsed colour is looked up by RGB value. Where two entries are
                        // equal, the earlier one wins, and a colour not in the table falls back to
                        // 0, the font colour.
                        const auto it = std::find(table.begin(), table.end(), rgb);
                        index = it == table.end() ? 0 : static_cast<int>(it - table.begin());
                    }
                    line += "\\cf" + std::to_string(index) + " " + RtfFontRuns(item.Text);
                }
            }
            // Each pad line ends with an RTF line break within the one group.
            strings.Add(line + "\\line ");
        }
    }
    strings.Add("}");
    strings.Add("}");
}

// Exports every line; a failed write raises EFCreateError from SaveStrings.
void SaveAsHTML(const TQzPadModel& pad, const std::string& fileName)
{
    TStringList strings;
    ExportToHTML(pad, strings, 0, pad.Lines().Count() - 1);
    SaveStrings(strings, fileName);
}

void SaveAsRTF(const TQzPadModel& pad, const std::string& fileName)
{
    TStringList strings;
    ExportToRTF(pad, strings, 0, pad.Lines().Count() - 1);
    SaveStrings(strings, fileName);
}
