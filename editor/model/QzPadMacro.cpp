/*
 * Records editor commands as macro steps and stores them in a binary stream of tagged values: a
 * collection of items, each item a list of named properties that ends in a null marker. TQzMacro
 * holds the steps and writes or reads that stream. TQzPadMacro wraps one macro with the recording
 * and modified flags and moves it to and from a file. Only each step's command, by name, and its
 * text reach the stream. Reading builds the whole list before it replaces the steps, so a
 * malformed stream raises EReadError and leaves the macro as it was.
 */
#include "editor/model/QzPadMacro.h"

#include "editor/model/QzFileError.h"
#include "platform/core/FileUtils.h"

#include <cerrno>
#include <cstring>

namespace {

// Value markers of the component stream.
enum : unsigned char {
    // Marker bytes written before each value. The reader accepts the three integer markers only as
    // an optional item index.
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaString = 6, vaIdent = 7,
    vaLString = 12, vaCollection = 14, vaUTF8String = 20,
};

// Writes a length byte followed by the bytes. Only the low 8 bits of the size are kept, so the
// string must be at most 255 bytes, which WriteStringValue checks for text.
void WriteShortStr(std::string& out, const std::string& s)
{
    out.push_back(static_cast<char>(s.size()));
    out += s;
}

// Text of up to 255 bytes is a vaString with a one-byte length. Longer text is a vaLString with a
// four-byte little-endian length: 300 bytes give marker 12, then 2C 01 00 00.
void WriteStringValue(std::string& out, const std::string& s)
{
    if (s.size() <= 255) {
        out.push_back(static_cast<char>(vaString));
        WriteShortStr(out, s);
        return;
    }
    out.push_back(static_cast<char>(vaLString));
    const uint32_t n = static_cast<uint32_t>(s.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    out += s;
}

// Reads the stream front to back and throws EReadError at the end of the data instead of reading
// past it. It holds a reference, so the data must outlive the reader.
class TStreamReader {
public:
    explicit TStreamReader(const std::string& data) : data_(data) {}

    unsigned char ReadByte()
    {
        if (pos_ >= data_.size())
            throw EReadError("Stream read error");
        return static_cast<unsigned char>(data_[pos_++]);
    }
    unsigned char PeekByte() const
    {
        if (pos_ >= data_.size())
            throw EReadError("Stream read error");
        return static_cast<unsigned char>(data_[pos_]);
    }
    std::string ReadBytes(size_t n)
    {
        // The test compares n with the bytes that remain, so a huge n cannot overflow pos_ + n,
        // and pos_ never passes the size.
        if (n > data_.size() - pos_)
            throw EReadError("Stream read error");
        std::string s = data_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    uint32_t ReadLE(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint32_t>(ReadByte()) << (8 * i);
        return v;
    }
    std::string ReadShortStr() { return ReadBytes(ReadByte()); }
    void Expect(unsigned char marker)
    {
        if (ReadByte() != marker)
            throw EReadError("Invalid stream format");
    }
    // Peeking also throws at the end of the data, so a stream cut off before its closing marker
    // ends every loop with an error.
    bool EndOfList() const { return PeekByte() == vaNull; }

    std::string ReadString()
    {
        switch (ReadByte()) {
        case vaString:
            return ReadShortStr();
        case vaLString:
        case vaUTF8String:
            // A vaUTF8String is read as raw bytes, the same as a vaLString.
            return ReadBytes(ReadLE(4));
        default:
            throw EReadError("Invalid property value");
        }
    }

private:
    const std::string& data_;
    size_t pos_ = 0;
};

}  // namespace

TQzMacroItem& TQzMacro::Add()
{
    items_.emplace_back();
    return items_.back();
}

// Caret and selection points are kept with the step, but WriteToStream writes neither of them.
void TQzMacro::AddMacro(TQzPadCommand command, TPoint caret, TPoint selA, TPoint selB, const std::string& text)
{
    TQzMacroItem& item = Add();
    item.Command = command;
    item.Caret = caret;
    item.SelA = selA;
    item.SelB = selB;
    item.Data = text;
}

// One step without text is written as vaList, "Command", vaIdent, the command's name and vaNull.
// Data is written only when the text is not empty, and a final vaNull closes the collection.
std::string TQzMacro::WriteToStream() const
{
    std::string out;
    out.reserve(1024);
    out.push_back(static_cast<char>(vaCollection));
    for (const TQzMacroItem& item : items_) {
        out.push_back(static_cast<char>(vaList));
        WriteShortStr(out, "Command");
        out.push_back(static_cast<char>(vaIdent));
        WriteShortStr(out, EditorCommandName(item.Command));
        if (!item.Data.empty()) {
            WriteShortStr(out, "Data");
            WriteStringValue(out, item.Data);
        }
        out.push_back(static_cast<char>(vaNull));
    }
    out.push_back(static_cast<char>(vaNull));
    return out;
}

void TQzMacro::ReadFromStream(const std::string& data)
{
    TStreamReader r(data);
    r.Expect(vaCollection);
    std::vector<TQzMacroItem> items;
    while (!r.EndOfList()) {
        const unsigned char next = r.PeekByte();
        // An item may be preceded by a stored index of 1, 2 or 4 bytes, which is read and ignored.
        if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
            r.ReadByte();
            r.ReadLE(next == vaInt8 ? 1 : next == vaInt16 ? 2 : 4);  // a stored item index
        }
        r.Expect(vaList);
        TQzMacroItem item;
        while (!r.EndOfList()) {
            const std::string name = r.ReadShortStr();
            if (name == "Command") {
                r.Expect(vaIdent);
                const std::string ident = r.ReadShortStr();
                TQzPadCommand c = qzcNone;
                // An unknown command name fails the whole read rather than giving a qzcNone step.
                if (!EditorCommandFromName(ident, c))
                    throw EReadError("Invalid property value");
                item.Command = c;
            } else if (name == "Data") {
                item.Data = r.ReadString();
            } else {
                throw EReadError("Error reading Macro: Property " + name + " does not exist");
            }
        }
        // Consumes the null marker that ends this item's properties.
        r.ReadByte();
        items.push_back(std::move(item));
    }
    // Consumes the marker that closes the collection; any bytes after it are not read.
    r.ReadByte();
    items_ = std::move(items);
}

void TQzPadMacro::SetRecording(bool on)
{
    if (on)
        RecordMacro();
    else
        StopRecord();
}

// Starting a recording drops the steps recorded before and marks the macro as unsaved.
void TQzPadMacro::RecordMacro()
{
    macro_.Clear();
    recording_ = true;
    modified_ = true;
}

void TQzPadMacro::SaveToFile(const std::string& fileName)
{
    std::string kept;
    // On a failed write, the reason is errno's text, or EIO's when errno is zero, and kept names
    // the file beside it that holds the whole stream.
    if (!WriteFileAtomic(fileName, macro_.WriteToStream(), &kept))
        throw EFCreateError(fileName, std::strerror(errno ? errno : EIO), kept);
    modified_ = false;
}

void TQzPadMacro::LoadFromFile(const std::string& fileName)
{
    std::string data;
    // A missing file or a failed read raises EFOpenError; when errno is zero, the reason given is
    // ENOENT's text.
    if (!FileExists(fileName) || !ReadFileBytes(fileName, data))
        throw EFOpenError(fileName, std::strerror(errno ? errno : ENOENT));
    // A malformed stream throws EReadError here, leaving the steps and modified_ unchanged.
    macro_.ReadFromStream(data);
    modified_ = false;
}

void TQzPadMacro::AddStep(TQzPadCommand command, TPoint caret, TPoint selStart, TPoint selEnd,
                          const std::string& text)
{
    macro_.AddMacro(command, caret, selStart, selEnd, text);
}

bool TQzPadMacro::GetStep(int index, TQzPadCommand& command, std::string& data) const
{
    // An index outside the steps returns false and leaves command and data as they were.
    if (index < 0 || index >= macro_.Count())
        return false;
    const TQzMacroItem& item = macro_.Items(index);
    command = item.Command;
    data = item.Data;
    return true;
}
