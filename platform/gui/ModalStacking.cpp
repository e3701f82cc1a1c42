#include "platform/gui/ModalStacking.h"

#include <QApplication>
#include <QWidget>

#include "platform/gui/Controls.h"

namespace {

// A shown window of the program, other than `modal`, that the window manager keeps on top.
// Pop-up menus and tool tips close by themselves and are left out.
bool AnotherWindowStaysOnTop(const QWidget& modal)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &modal || !w->isVisible() || w->isMinimized())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip)
            continue;
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

void SetStayOnTop(QWidget& modal, bool top)
{
    if (auto* form = dynamic_cast<TForm*>(&modal))
        form->SetFormStyle(top ? fsStayOnTop : fsNormal);
    else
        modal.setWindowFlag(Qt::WindowStaysOnTopHint, top);
}

}  // namespace

bool StandModalInFront(QWidget& modal)
{
    if (modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint) || !AnotherWindowStaysOnTop(modal))
        return false;
    SetStayOnTop(modal, true);
    return true;
}

void TakeBackFront(QWidget& modal) { SetStayOnTop(modal, false); }
