// The dialogs the main window opens: options, caption information, about, special characters,
// Japanese conversion, caption insert, and the find dialog with what it needs of the window.

#include <QAction>

#include "app/CaptionList.h"
#include "app/FindForm.h"
#include "app/FormAbout.h"
#include "app/FormCapInfo.h"
#include "app/FormCapIns.h"
#include "app/FormJpMenu.h"
#include "app/FormOption.h"
#include "app/FormSymbols.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/PadLink.h"
#include "app/model/JpConvert.h"
#include "controls/TFlatComboBoxUnit.h"
#include "controls/TransBtn.h"
#include "platform/gui/Services.h"

namespace {

// The find dialog's view of the main window.
class TMainFindHost : public IFindHost {
public:
    // The host keeps references to the form and its pad link, so both must outlive it;
    // mnuFindClick creates it and the form keeps it in findHost_.
    TMainFindHost(TMainForm& form, TPadLink& pads) : form_(form), pads_(pads) {}
    const TCaptionRows& CaptionRows() override { return form_.Controller().Rows(); }
    int SelectedRow() override { return form_.Controller().SelectedRow(); }
    // The controller's selection changes first, then the list scrolls, so the row the find dialog
    // reports is the one shown.
    void SelectRowVisible(int row) override {
        form_.Controller().SelectRow(row);
        form_.ScrollRowIntoView(row);
    }
    // Advanced mode is the pressed state of the mode button; without that button it counts as off.
    bool AdvancedMode() override { return form_.AdvanceModeButton && form_.AdvanceModeButton->Down(); }
    bool FindInAdvancedPad(const std::string& text, TQzFindOptions options) override {
        return pads_.Find(form_.CaptionMemo, text, options);
    }
    void ShowMessage(const std::string& text) override { form_.ShowMessage(text); }
    void ShowSpecialChars(TFlatComboBox* target) override {
        // F4 in the find dialog's word box: in front of the find dialog.
        TSpecForm dlg(target ? target->window() : MessageParent());
        dlg.SetTarget(target);
        dlg.ShowModal();
    }

private:
    TMainForm& form_;
    TPadLink& pads_;
};

}  // namespace

void TMainForm::mnuOptionClick() {
    TOptionForm dlg(DialogParent(), controller_->UserInfo, PopupMenuMemo);
    dlg.ShowModal();
}

void TMainForm::mnuCapInfoClick() {
    TCapInfoForm dlg(DialogParent(), controller_->CurrentCaption, controller_->UserInfo, controller_->Rows().Count(),
                     PopupMenuMemo);
    dlg.ShowModal();
}

void TMainForm::mnuAboutClick() {
    TAboutForm dlg(DialogParent(), appDir_);
    dlg.ShowModal();
}

void TMainForm::mnuMemoSpecClick() {
    // Without an active pad the characters have no target, so no dialog opens.
    if (!::ActivePad) return;
    TSpecForm dlg(DialogParent());
    dlg.SetTarget(::ActivePad);
    dlg.ShowModal();
}

void TMainForm::mnuMemoJpMenuClick() {
    TQzPad* pad = ::ActivePad;
    if (!pad) return;
    std::string selection = TPadLink::SelText(pad);
    // With nothing selected there is nothing to convert, and the dialog is not shown.
    if (selection.empty()) return;
    TJpMenuForm dlg(DialogParent(), JpConvertMode);
    // Cancel leaves both the mode and the text alone. On OK the chosen mode is kept as the next
    // dialog's default, and the selection is replaced by its converted text.
    if (dlg.ShowModal() != mrOk) return;
    JpConvertMode = dlg.Mode();
    TPadLink::SetSelText(pad, JpConvertText(selection, JpConvertMode));
}

int TMainForm::AskInsertMode() {
    // A set chooser replaces the dialog entirely. The dialog's cancel gives -1.
    if (InsertModeChooser) return InsertModeChooser();
    TCapInsForm dlg(DialogParent());
    return dlg.ShowModal() == mrOk ? dlg.InsertType() : -1;
}

QWidget* TMainForm::DialogParent() {
    // commandWindow_ turns null once its window is destroyed, and a hidden one is passed over.
    if (commandWindow_ && commandWindow_->isVisible()) return commandWindow_;
    QWidget* active = MessageParent();
    return active ? active : this;
}

TFindForm* TMainForm::FindDialog() const { return findForm_; }

void TMainForm::mnuFindClick() {
    // The dialog and its host are created once, at the first find, and kept. The global FindForm
    // points to the same dialog, and the word history file lives in appDir_.
    if (!findForm_) {
        findHost_ = std::make_unique<TMainFindHost>(*this, *pads_);
        findForm_ = new TFindForm(this, *findHost_, appDir_ + "FindWord.his");
        ::FindForm = findForm_;
    }
    findForm_->ShowFind();
}

void TMainForm::mnuFindNextClick() {
    // Find next without a dialog, or with an empty word, opens the find dialog instead.
    if (!findForm_ || findForm_->WordText().empty()) {
        mnuFindClick();
        return;
    }
    findForm_->NextFindButtonClick();
}
