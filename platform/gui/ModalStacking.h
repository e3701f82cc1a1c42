#pragma once
// Where the program's modal windows stand. The window manager keeps a window that stays on top
// (the find dialog; the movie or the main window while the preview settings keep it on top)
// above every window that does not, a modal dialog given another window included: such a dialog
// comes up behind it, and while the dialog waits, the window over it takes no mouse clicks, so
// the user can neither move it away nor reach the dialog. Every modal window of the program (its
// dialogs, message boxes, file and print dialogs) therefore comes up through one rule: while
// another shown window of the program stays on top, the modal window stays on top as well, for as
// long as it is shown. The window manager then stacks it above them (it is mapped last), it takes
// the keyboard as any new dialog does, and the windows that stay on top are left as they are.

class QWidget;

// Applies the rule to `modal` before it is shown (changing a shown window's flags hides it): gives
// it the stay-on-top flag (a TForm its fsStayOnTop style) when another shown, not minimised window
// of the program stays on top and `modal` does not yet. True when it did so; the caller that
// keeps the window after it is hidden takes the flag back with TakeBackFront.
bool StandModalInFront(QWidget& modal);

// Takes back what StandModalInFront gave a window that is hidden again.
void TakeBackFront(QWidget& modal);
