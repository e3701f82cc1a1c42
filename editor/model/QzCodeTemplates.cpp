/*
 * Keeps named code templates in a list that can stay ordered by case-insensitive name, reads and
 * writes them as a tagged text file, and drives a popup that shows them. LoadCodeTemplate scans
 * the file tag by tag, gathering a name, a description and code until "</C>" adds an item.
 * TQzCodeTemplates makes the popup through PopupFactory on its first Load, fills the popup's list
 * from FileName and passes the popup's insert requests on to OnInsertTemplate.
 */
#include "editor/model/QzCodeTemplates.h"

#include "editor/model/QzFileError.h"
#include "editor/model/QzScanner.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

// ---- the list -----------------------------------------------------------------------------------

int TQzCodeTemplateList::Add(std::string name, std::unique_ptr<TCodeItem> item)
{
    size_t at = entries_.size();
    // upper_bound puts a new name after every name equal to it ignoring case, so duplicates keep
    // their order of adding; e.g. with "a", "B", "c", adding "b" lands at 2. An unsorted list
    // appends.
    if (sorted_)
        at = static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), name,
                                                  [](const std::string& n, const TEntry& e) {
                                                      return CompareText(n, e.Name) < 0;
                                                  }) -
                                 entries_.begin());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), TEntry{std::move(name), std::move(item)});
    return static_cast<int>(at);
}

void TQzCodeTemplateList::Delete(int i)
{
    // An index out of range is ignored.
    if (i >= 0 && i < Count())
        entries_.erase(entries_.begin() + i);
}

void TQzCodeTemplateList::SetSorted(bool on)
{
    sorted_ = on;
    // stable_sort keeps equal names in their current order, the same order Add gives them.
    if (on)
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const TEntry& a, const TEntry& b) { return CompareText(a.Name, b.Name) < 0; });
}

int TQzCodeTemplateList::IndexOf(const std::string& name) const
{
    // A linear, case-insensitive search, correct whether or not the list is sorted; the first
    // match wins.
    for (int i = 0; i < Count(); ++i)
        if (SameText(entries_[static_cast<size_t>(i)].Name, name))
            return i;
    return -1;
}

std::string TQzCodeTemplateList::Find(const std::string& name) const
{
    const int i = IndexOf(name);
    // An entry without an item gives "", the same as an absent name.
    if (i < 0 || !entries_[static_cast<size_t>(i)].Item)
        return std::string();
    return entries_[static_cast<size_t>(i)].Item->Code;
}

// ---- the file -----------------------------------------------------------------------------------

void LoadCodeTemplate(const std::string& fileName, TQzCodeTemplateList& list)
{
    // A missing file leaves the list as it is; an unreadable one throws, with EACCES when errno is
    // 0.
    if (!FileExists(fileName))
        return;
    std::string data;
    if (!ReadFileBytes(fileName, data))
        throw EFOpenError(fileName, std::strerror(errno ? errno : EACCES));
    // The list is cleared only after the bytes were read.
    ClearCodeTemplate(list);
    // Adds append while loading; the single sort at the end orders them.
    list.SetSorted(false);

    std::istringstream stream(data);
    TQzScanner scanner(&stream);
    const TCharSet tagOpen{'<'};
    const TCharSet tagClose{'>'};
    std::string name, description, code;
    while (!scanner.QzEOF()) {
        const std::string text = scanner.ReadStringUntil(tagOpen, false);
        if (!text.empty()) {
            code += text;
            continue;
        }
        const std::string tag = UpperCase(scanner.ReadStringUntil(tagClose, true));
        if (tag == "<N>")
            name = scanner.ReadStringUntil(tagOpen, false);
        else if (tag == "<D>")
            description = scanner.ReadStringUntil(tagOpen, false);
        else if (tag == "<R>" || tag == "</R>" || tag == "</N>" || tag == "</D>" || tag == "<C>")
            code.clear();
        else if (tag == "</C>") {
            auto item = std::make_unique<TCodeItem>();
            item->Description = description;
            item->Code = code;
            list.Add(name, std::move(item));
            name.clear();
            description.clear();
            code.clear();
        } else
            code += tag;
    }
    list.SetSorted(true);
}

void SaveCodeTemplate(const std::string& fileName, const TQzCodeTemplateList& list)
{
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
        const auto& e = list.Entry(i);
        // One entry per line, ended by CR LF; an entry without an item is written with empty
        // description and code.
        out += "<R><N>" + e.Name + "</N><D>" + (e.Item ? e.Item->Description : std::string()) + "</D><C>" +
               (e.Item ? e.Item->Code : std::string()) + "</C></R>\r\n";
    }
    std::string kept;
    // `kept` goes into the exception so the caller can name the file that holds the new text.
    if (!WriteFileAtomic(fileName, out, &kept))
        throw EFCreateError(fileName, std::strerror(errno ? errno : EIO), kept);
}

void AddCodeTemplate(TQzCodeTemplateList& list, const std::string& name, const std::string& description,
                     const std::string& code)
{
    auto item = std::make_unique<TCodeItem>();
    item->Description = description;
    item->Code = code;
    list.Add(name, std::move(item));
}

void DelCodeTemplate(TQzCodeTemplateList& list, int index)
{
    list.Delete(index);
}

void ClearCodeTemplate(TQzCodeTemplateList& list)
{
    list.Clear();
}

// ---- the settings object -------------------------------------------------------------------------

TQzCodeTemplates::TQzCodeTemplates()
{
    Font.Name = "NanumGothic";
    Font.Size = 9;
}

TQzCodeTemplates::~TQzCodeTemplates()
{
    // popup_ and the callbacks are cleared before ClosePopup, so a Closed or Insert call made
    // while closing cannot reach this object as it is destroyed.
    if (popup_) {
        IQzCodeTemplatesPopup* p = popup_;
        popup_ = nullptr;
        p->Closed = nullptr;
        p->Insert = nullptr;
        p->ClosePopup();
    }
}

void TQzCodeTemplates::Assign(const TQzCodeTemplates& source)
{
    // Only size, font and color are copied; FileName, the popup and the handlers are not.
    Width = source.Width;
    Height = source.Height;
    Font = source.Font;
    Color = source.Color;
}

void TQzCodeTemplates::Load()
{
    if (!FileExists(FileName))
        return;
    if (!popup_ && PopupFactory) {
        popup_ = PopupFactory();
        if (popup_) {
            // The popup sits at 0,0 until Show places it.
            popup_->SetBounds(0, 0, Width, Height);
            popup_->SetLook(Font, Color);
            popup_->Closed = [this] { CodeTemplatesClosed(); };
            popup_->Insert = [this](void* sender, const std::string& code) { InsertCodeTemplate(sender, code); };
        }
    }
    if (popup_) {
        // Each Load reads the file again into the popup's own list.
        LoadCodeTemplate(FileName, popup_->List());
        popup_->ListChanged();
    }
}

void TQzCodeTemplates::Show(int x, int y)
{
    if (!FileExists(FileName))
        return;
    Load();
    if (!popup_)
        return;
    popup_->SetBounds(x, y, Width, Height);
    popup_->SetLook(Font, Color);
    popup_->ShowPopup();
}

std::string TQzCodeTemplates::Find(const std::string& name) const
{
    if (!FileExists(FileName))
        return std::string();
    // A temporary list is read from the file, so Find needs no popup; it throws as
    // LoadCodeTemplate does.
    TQzCodeTemplateList list;
    LoadCodeTemplate(FileName, list);
    return list.Find(name);
}

void TQzCodeTemplates::Hide()
{
    if (popup_)
        popup_->ClosePopup();
}

bool TQzCodeTemplates::GetVisible() const
{
    return popup_ && popup_->PopupVisible();
}

void TQzCodeTemplates::InsertCodeTemplate(void* sender, const std::string& code)
{
    if (OnInsertTemplate)
        OnInsertTemplate(sender, code);
}
