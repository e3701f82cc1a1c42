/*
 * Builds owner-drawn controls, panels, top-level forms, a timer and the application object on Qt
 * widgets, turning Qt events into calls to the class library's virtual handlers. Each Qt event
 * override does its work inside Guarded and forwards to a handler such as MouseDown, KeyDown or
 * Paint, whose default fires the assigned event. Font and colour pass down the widget tree: a
 * change on a control notifies its child controls, which copy the parent's value while fromParent_
 * is set, so the copy does not clear their ParentFont or ParentColor flag. Layout goes through
 * Realign and AlignChildren, with inRealign_ and placedByParent_ keeping a parent and a child from
 * re-entering each other's layout. Forms route every close request through OnCloseQuery and
 * OnClose, and ShowModal runs a nested event loop that is polled until a result is set or the
 * window goes away.
 */
#include "platform/gui/Controls.h"
#include "platform/gui/MenuKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/gui/EventGuard.h"
#include "platform/gui/ModalStacking.h"
#include "platform/gui/QtText.h"
#include "platform/gui/Services.h"

namespace {

// Any button other than right or middle, including extra buttons and Qt::NoButton, maps to mbLeft.
TMouseButton ButtonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

// crDefault never reaches this function because SetCursor unsets the cursor for it; any cursor
// without a case falls back to the arrow.
Qt::CursorShape QtCursor(TCursor c)
{
    switch (c) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crNo: return Qt::ForbiddenCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// Letters, digits and F1 to F24 map by their offset from the start of the range: Qt::Key_D is
// three past Key_A and gives 'D', and F3 gives VK_F1 + 2. Keys with no mapping return 0.
Word QtKeyToVirtualKey(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<Word>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<Word>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return static_cast<Word>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Hangul: return VK_HANGUL;
    case Qt::Key_Hangul_Hanja: return VK_HANJA;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Meta: case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Each shifted punctuation key shares the virtual key of its unshifted key, because a virtual
    // key names the physical key and not the character.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    // Shifted digit-row symbols map back to the digit key they sit on in the US layout, so '!'
    // gives '1'.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // A result of 0 means no virtual key, and the key handlers then skip KeyDown and KeyUp.
    default: return 0;
    }
}

namespace {
// Keypad digits become VK_NUMPAD0 plus the digit. Keypad keys without their own code keep
// `fallback`, the main-keyboard code, so keypad Enter stays VK_RETURN.
Word KeypadKey(int k, Word fallback)
{
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<Word>(VK_NUMPAD0 + (k - Qt::Key_0));
    switch (k) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return fallback;
    }
}

// The virtual key of a key event, keypad keys told apart from the main keys.
Word EventVirtualKey(const QKeyEvent& e)
{
    const Word key = QtKeyToVirtualKey(e.key());
    // Qt gives a keypad key the same key code as the matching main key and sets KeypadModifier, so
    // only that flag separates them.
    return e.modifiers() & Qt::KeypadModifier ? KeypadKey(e.key(), key) : key;
}
}  // namespace

// The Meta modifier has no counterpart and is dropped. Buttons default to none, so key events
// carry only the keyboard modifiers.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (mods & Qt::ShiftModifier) s << ssShift;
    if (mods & Qt::ControlModifier) s << ssCtrl;
    if (mods & Qt::AltModifier) s << ssAlt;
    if (buttons & Qt::LeftButton) s << ssLeft;
    if (buttons & Qt::RightButton) s << ssRight;
    if (buttons & Qt::MiddleButton) s << ssMiddle;
    return s;
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(QWidget* parent, TComponent* owner)
    : QWidget(parent), TComponent(owner, false), font_(std::make_unique<TFont>())
{
    // Mouse tracking delivers mouseMoveEvent with no button held, so MouseMove also sees hover
    // motion.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    // A control created under another control starts with that parent's font.
    if (TControl* p = Parent()) {
        fromParent_ = true;
        font_->Assign(*p->Font());
        fromParent_ = false;
    }
    // Any font change that does not come from the parent turns ParentFont off. The handler then
    // refreshes the canvas font, lets the subclass react, and passes the change to the child
    // controls, which copy it only if they still follow their parent.
    font_->OnChange = [this](TObject*) {
        if (!fromParent_)
            parentFont_ = false;
        canvas_.Font->Assign(*font_);
        FontChanged();
        NotifyChildrenFont();
    };
    // The canvas font is synced here because OnChange was not yet installed when the parent's font
    // was copied above.
    canvas_.Font->Assign(*font_);
    // Qt leaves a child that is added to an already shown parent hidden. Showing it here matches
    // visibleFlag_, which starts true.
    if (parent)
        QWidget::setVisible(true);
}

// Detaches the canvas from any painter before the widget is destroyed.
TControl::~TControl() { canvas_.Unbind(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes are clamped to zero.
    const QRect next(left, top, std::max(0, width), std::max(0, height));
    const bool resized = next.size() != size();
    // A window is moved and resized in separate calls because, for a top-level widget, move places
    // the frame while setGeometry places the client area.
    if (isWindow()) {
        move(left, top);
        resize(next.size());
    } else if (geometry() != next) {
        setGeometry(next);
    }
    // A hidden widget gets its resize event only when shown; its children are placed now.
    if (resized)
        Realign();
    // An aligned control that is resized by other code asks its parent to lay it out again, which
    // can override the new size. This is skipped while its parent is placing it (placedByParent_)
    // and during its own Realign, so the two cannot recurse.
    if (align_ != alNone && !inRealign_ && !placedByParent_) {
        if (TControl* p = Parent())
            p->Realign();
        else if (parentWidget())
            AlignChildren(parentWidget(), Rect(0, 0, parentWidget()->width(), parentWidget()->height()));
    }
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    const QPoint g = mapToGlobal(QPoint(p.X, p.Y));
    return Point(g.x(), g.y());
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    const QPoint l = mapFromGlobal(QPoint(p.X, p.Y));
    return Point(l.x(), l.y());
}

// Returns nullptr when there is no parent widget or when the parent widget is not a TControl.
TControl* TControl::Parent() const { return dynamic_cast<TControl*>(parentWidget()); }

// QWidget::setParent hides the widget, so it is shown again when visibleFlag_ was set. It then
// takes the new parent's font and colour if it follows them, and the new parent lays out its
// aligned children again.
void TControl::SetParent(QWidget* parent)
{
    const bool vis = visibleFlag_;
    setParent(parent);
    if (parent && vis)
        QWidget::setVisible(true);
    if (TControl* p = Parent()) {
        if (parentFont_) ParentFontChanged();
        if (parentColor_) ParentColorChanged();
        p->Realign();
    }
}

// Walks up the widget chain and returns the first form that is a window, so a form embedded as a
// child is passed over.
TForm* TControl::ParentForm() const
{
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<TForm*>(const_cast<QWidget*>(w)))
            if (w->isWindow())
                return f;
    return nullptr;
}

void TControl::SetColor(TColor c)
{
    // Any colour set that does not come from the parent breaks the link to the parent's colour,
    // even when the value does not change.
    if (!fromParent_)
        parentColor_ = false;
    if (c == color_)
        return;
    color_ = c;
    ColorChanged();
    NotifyChildrenColor();
}

// Turning the flag on copies the parent's colour at once; turning it off keeps the current colour.
void TControl::SetParentColor(bool v)
{
    parentColor_ = v;
    if (v)
        ParentColorChanged();
}

void TControl::SetParentFont(bool v)
{
    parentFont_ = v;
    if (v)
        ParentFontChanged();
}

// The font is copied with fromParent_ set, so the OnChange handler keeps parentFont_ true and
// carries the change on to this control's own children.
void TControl::ParentFontChanged()
{
    TControl* p = Parent();
    if (!p || !parentFont_)
        return;
    fromParent_ = true;
    font_->Assign(*p->Font());
    fromParent_ = false;
}

// Goes through SetColor with fromParent_ set, so parentColor_ stays true and the change reaches
// this control's children.
void TControl::ParentColorChanged()
{
    TControl* p = Parent();
    if (!p || !parentColor_)
        return;
    fromParent_ = true;
    SetColor(p->Color());
    fromParent_ = false;
}

void TControl::NotifyChildrenFont()
{
    for (QObject* o : children())
        if (auto* c = dynamic_cast<TControl*>(o))
            c->ParentFontChanged();
}

void TControl::NotifyChildrenColor()
{
    for (QObject* o : children())
        if (auto* c = dynamic_cast<TControl*>(o))
            c->ParentColorChanged();
}

// Changing to alNone still triggers a layout of the parent, which leaves this control where it is,
// because AlignChildren moves only aligned controls.
void TControl::SetAlign(TAlign a)
{
    if (a == align_)
        return;
    align_ = a;
    if (TControl* p = Parent())
        p->Realign();
    else if (parentWidget())
        AlignChildren(parentWidget(), Rect(0, 0, parentWidget()->width(), parentWidget()->height()));
}

void TControl::SetEnabled(bool v)
{
    if (v == isEnabled())
        return;
    // EnabledChanged is not called here; it comes from changeEvent.
    setEnabled(v);
}

// visibleFlag_ records the requested visibility whether or not the ancestors are shown, so it can
// differ from isVisible().
void TControl::SetVisible(bool v)
{
    const bool changed = v != visibleFlag_;
    visibleFlag_ = v;
    QWidget::setVisible(v);
    if (changed) {
        // Only an aligned control forces its parent to lay out again, since hidden controls take
        // no space in AlignChildren.
        if (align_ != alNone)
            if (TControl* p = Parent())
                p->Realign();
        VisibleChanged();
    }
}

// TextChanged fires only on a real change; TForm uses it to set the window title.
void TControl::SetCaption(const std::string& text)
{
    if (text == caption_)
        return;
    caption_ = text;
    TextChanged();
}

void TControl::SetCursor(TCursor c)
{
    cursor_ = c;
    // Unsetting the cursor makes the widget inherit its parent's cursor.
    if (c == crDefault)
        unsetCursor();
    else
        setCursor(QtCursor(c));
}

// Invalidate schedules a paint for later, while Repaint and Update both paint at once.
void TControl::Invalidate() { update(); }
void TControl::Repaint() { repaint(); }
void TControl::Update() { repaint(); }

QImage TControl::PaintToImage()
{
    // A control of zero size still gets a 1x1 image. The white fill shows wherever nothing paints,
    // because without DrawWindowBackground the only background comes from paintEvent.
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

void TControl::SetMouseCapture(bool v)
{
    // Redundant calls are skipped, so grabMouse and releaseMouse stay paired.
    if (v == capture_)
        return;
    capture_ = v;
    if (v)
        grabMouse();
    else
        releaseMouse();
}

void TControl::SetFocus() { setFocus(Qt::OtherFocusReason); }

void TControl::SetOpaque(bool v) { opaque_ = v; }

// Resets the canvas before each Paint, so brush and font changes made by an earlier Paint do not
// carry over.
void TControl::PrepareCanvas()
{
    canvas_.Font->Assign(*font_);
    canvas_.Brush->Color = color_;
    canvas_.Brush->Style = bsSolid;
}

void TControl::Paint() {}
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) { if (OnMouseDown) OnMouseDown(this, b, s, x, y); }
void TControl::MouseMove(TShiftState s, int x, int y) { if (OnMouseMove) OnMouseMove(this, s, x, y); }
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) { if (OnMouseUp) OnMouseUp(this, b, s, x, y); }
void TControl::Click() { if (OnClick) OnClick(this); }
void TControl::DblClick() { if (OnDblClick) OnDblClick(this); }
void TControl::KeyDown(Word& k, TShiftState s) { if (OnKeyDown) OnKeyDown(this, k, s); }
void TControl::KeyUp(Word& k, TShiftState s) { if (OnKeyUp) OnKeyUp(this, k, s); }
void TControl::KeyPress(char& k) { if (OnKeyPress) OnKeyPress(this, k); }
void TControl::MouseEnter() { if (OnMouseEnter) OnMouseEnter(this); }
void TControl::MouseLeave() { if (OnMouseLeave) OnMouseLeave(this); }
void TControl::Resize() { if (OnResize) OnResize(this); }
void TControl::EnabledChanged() { Invalidate(); }
void TControl::VisibleChanged() {}
void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::TextChanged() { Invalidate(); }
void TControl::DoEnter() { if (OnEnter) OnEnter(this); }
void TControl::DoExit() { if (OnExit) OnExit(this); }

void TControl::Realign()
{
    // A call made while this control is already laying out its children returns at once.
    if (inRealign_)
        return;
    inRealign_ = true;
    AlignChildren(this, AlignClientRect());
    inRealign_ = false;
}

void TControl::AlignChildren(QWidget* parent, const TRect& area)
{
    // Only visible, aligned child controls that are not windows take part, in the order given by
    // children().
    std::vector<TControl*> kids;
    for (QObject* o : parent->children())
        if (auto* c = dynamic_cast<TControl*>(o))
            if (c->align_ != alNone && c->visibleFlag_ && !c->isWindow())
                kids.push_back(c);
    TRect a = area;
    // While its parent places it, a child must not ask the parent to realign again; its own
    // children are still laid out by the resize that setGeometry delivers.
    auto place = [](TControl* c, int l, int t, int w, int h) {
        c->placedByParent_ = true;
        c->setGeometry(l, t, std::max(0, w), std::max(0, h));
        c->placedByParent_ = false;
    };
    // Each pass takes its controls in child order and cuts their space from the remaining area.
    // Top and bottom controls keep their height, left and right controls keep their width, and
    // each alClient control fills whatever is left. In a 200x100 area, a top control 20 high
    // leaves 200x80 from y 20, and a left control 50 wide then leaves 150x80 from x 50.
    for (TAlign which : {alTop, alBottom, alLeft, alRight, alClient})
        for (TControl* c : kids) {
            if (c->align_ != which)
                continue;
            switch (which) {
            case alTop: place(c, a.Left, a.Top, a.Width(), c->height()); a.Top += c->height(); break;
            case alBottom: place(c, a.Left, a.Bottom - c->height(), a.Width(), c->height()); a.Bottom -= c->height(); break;
            case alLeft: place(c, a.Left, a.Top, c->width(), a.Height()); a.Left += c->width(); break;
            case alRight: place(c, a.Right - c->width(), a.Top, c->width(), a.Height()); a.Right -= c->width(); break;
            // Reached only in the alClient pass. Several alClient controls all get the same
            // remaining rectangle and overlap.
            default: place(c, a.Left, a.Top, a.Width(), a.Height()); break;
            }
        }
}

// The canvas is bound to a painter only while Paint runs. PrepareCanvas runs first, so a Paint
// override sees the control's font and a solid brush in its colour, and a control that is not
// opaque is first filled with Color.
void TControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    canvas_.BindPainter(&p);
    PrepareCanvas();
    if (!opaque_)
        p.fillRect(rect(), ToQColor(color_));
    Guarded([&]() { Paint(); });
    canvas_.Unbind();
}

void TControl::mousePressEvent(QMouseEvent* e)
{
    Guarded([&]() {
        const QPoint pos = e->position().toPoint();
        const TMouseButton b = ButtonOf(e->button());
        // leftPressed_ marks a left press that a later release inside the control can turn into
        // Click.
        if (b == mbLeft)
            leftPressed_ = true;
        MouseDown(b, ShiftStateFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y());
        e->accept();
    });
}

void TControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    Guarded([&]() {
        // With double clicks off, the second press is handled as an ordinary press and can produce
        // a second Click.
        if (!doubleClicks_) {
            mousePressEvent(e);
            return;
        }
        const QPoint pos = e->position().toPoint();
        const TMouseButton b = ButtonOf(e->button());
        // Clearing leftPressed_ means the release that follows a double click fires no Click.
        // DblClick is for the left button only, but every button gets a MouseDown with ssDouble.
        leftPressed_ = false;
        if (b == mbLeft)
            DblClick();
        MouseDown(b, ShiftStateFromQt(e->modifiers(), e->buttons()) | ssDouble, pos.x(), pos.y());
        e->accept();
    });
}

void TControl::mouseReleaseEvent(QMouseEvent* e)
{
    Guarded([&]() {
        const QPoint pos = e->position().toPoint();
        const TMouseButton b = ButtonOf(e->button());
        // Capture ends on any button release, before any handler runs.
        if (capture_) {
            capture_ = false;
            releaseMouse();
        }
        // self notices whether the Click handler destroyed the control; MouseUp is skipped in that
        // case.
        const QPointer<TControl> self(this);
        if (b == mbLeft && leftPressed_) {
            leftPressed_ = false;
            // Click fires only for a left release inside the control after a press that set
            // leftPressed_, so a drag that ends outside does not click.
            if (rect().contains(pos))
                Click();
        }
        if (self)
            MouseUp(b, ShiftStateFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y());
        e->accept();
    });
}

void TControl::mouseMoveEvent(QMouseEvent* e)
{
    Guarded([&]() {
        const QPoint pos = e->position().toPoint();
        MouseMove(ShiftStateFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y());
        e->accept();
    });
}

void TControl::enterEvent(QEnterEvent*)
{
    Guarded([&]() {
        // mouseInside_ is what MouseInControl returns.
        mouseInside_ = true;
        MouseEnter();
    });
}

void TControl::leaveEvent(QEvent*)
{
    Guarded([&]() {
        mouseInside_ = false;
        MouseLeave();
    });
}

bool TControl::DialogKey(Word, const QWidget*) { return false; }

// A key that a focused child left alone passes on to the window without firing this control's
// handlers: a panel holding the control is not the control.
bool TControl::FromFocusedChild() const
{
    const QWidget* focus = window()->focusWidget();
    // Focus on this control itself, or on a widget outside it, counts as not coming from a child.
    return focus && focus != this && isAncestorOf(focus);
}

void TControl::keyPressEvent(QKeyEvent* e)
{
    // An ignored key event goes on to the parent widget, so a key from a focused child reaches the
    // window and this container's handlers are not fired.
    if (FromFocusedChild()) {
        e->ignore();
        return;
    }
    Guarded([&]() {
        Word key = EventVirtualKey(*e);
        const TShiftState shift = ShiftStateFromQt(e->modifiers());
        TForm* form = ParentForm();
        // With KeyPreview, the form's KeyDown runs first and can change the key or set it to zero,
        // and the control then gets the changed value. A form that receives its own key event
        // skips the preview.
        const bool preview = form && form != this && form->KeyPreview;
        if (preview && key)
            form->KeyDown(key, shift);
        if (key)
            KeyDown(key, shift);
        // Each byte returned by QStringToCp949 goes to KeyPress in turn. The form's KeyPress runs
        // first and can set a byte to 0, which keeps that byte from the control.
        const std::string text = QStringToCp949(e->text());
        for (char c : text) {
            if (preview)
                form->KeyPress(c);
            if (c)
                KeyPress(c);
        }
        // The event is accepted even when no virtual key was found, so it does not travel on to
        // the parent.
        e->accept();
    });
}

void TControl::keyReleaseEvent(QKeyEvent* e)
{
    if (FromFocusedChild()) {
        e->ignore();
        return;
    }
    Guarded([&]() {
        Word key = EventVirtualKey(*e);
        const TShiftState shift = ShiftStateFromQt(e->modifiers());
        TForm* form = ParentForm();
        // Key release follows the same preview order as key press, but produces no KeyPress.
        if (form && form != this && form->KeyPreview && key)
            form->KeyUp(key, shift);
        if (key)
            KeyUp(key, shift);
        e->accept();
    });
}

void TControl::resizeEvent(QResizeEvent*)
{
    Guarded([&]() {
        // Children are laid out before OnResize, so a handler sees them already in their new
        // places.
        Realign();
        Resize();
    });
}

// Moving needs no layout, because children are placed relative to this control.
void TControl::moveEvent(QMoveEvent*) {}

void TControl::focusInEvent(QFocusEvent* e)
{
    Guarded([&]() {
        QWidget::focusInEvent(e);
        DoEnter();
    });
}

void TControl::focusOutEvent(QFocusEvent* e)
{
    Guarded([&]() {
        QWidget::focusOutEvent(e);
        DoExit();
    });
}

void TControl::changeEvent(QEvent* e)
{
    Guarded([&]() {
        // Qt sends EnabledChange when an ancestor's enabled state changes too, not only through
        // SetEnabled.
        if (e->type() == QEvent::EnabledChange)
            EnabledChanged();
        QWidget::changeEvent(e);
    });
}

// ---------------------------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(QWidget* parent, TComponent* owner) : TControl(parent, owner)
{
    // The panel paints its whole area itself, so paintEvent gives it no background fill; 185x41 is
    // its starting size.
    SetOpaque(true);
    resize(185, 41);
}

void TCustomPanel::SetBevelInner(TBevelCut v) { if (v != bevelInner_) { bevelInner_ = v; Realign(); Invalidate(); } }
void TCustomPanel::SetBevelOuter(TBevelCut v) { if (v != bevelOuter_) { bevelOuter_ = v; Realign(); Invalidate(); } }
// Negative widths are stored as zero. Changes to the border and bevel lay out the children again,
// because they change the area that aligned children share.
void TCustomPanel::SetBevelWidth(int v) { if (v != bevelWidth_) { bevelWidth_ = std::max(0, v); Realign(); Invalidate(); } }
void TCustomPanel::SetBorderWidth(int v) { if (v != borderWidth_) { borderWidth_ = std::max(0, v); Realign(); Invalidate(); } }
void TCustomPanel::SetBorderStyle(TBorderStyle v) { if (v != borderStyle_) { borderStyle_ = v; Realign(); Invalidate(); } }
void TCustomPanel::SetAlignment(TAlignment v) { if (v != alignment_) { alignment_ = v; Invalidate(); } }

// The inset is the border width, plus the bevel width for each bevel that is present, plus 1 for a
// single border. BorderWidth 2 with both bevels of width 1 and a single border takes 5 pixels off
// each side.
TRect TCustomPanel::AlignClientRect() const
{
    TRect r = ClientRect();
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    if (borderStyle_ == bsSingle) inset += 1;
    InflateRect(r, -inset, -inset);
    return r;
}

// Draws from the outside in, each Frame3D call working inward on r: the frame line, the outer
// bevel, the border in Color, then the inner bevel. What is left is filled, and the caption is
// drawn on one line.
void TCustomPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    auto colours = [](TBevelCut cut, TColor& top, TColor& bottom) {
        // A lowered cut swaps highlight and shadow, so the edge looks sunk instead of raised.
        top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TColor top, bottom;
    if (BorderStyle() == bsSingle)
        Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    if (bevelOuter_ != bvNone) {
        colours(bevelOuter_, top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    Frame3D(c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != bvNone) {
        colours(bevelInner_, top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c->Brush->Color = Color();
    c->Brush->Style = bsSolid;
    c->FillRect(r);
    c->Brush->Style = bsClear;
    c->Font->Assign(*Font());
    // The text band is one "W" tall and centred in what is left. With r.Top 3, r.Bottom 38 and fh
    // 13, Top is (38+3-13)/2 = 14 and Bottom is 27.
    const int fh = c->TextHeight("W");
    r.Top = (r.Bottom + r.Top - fh) / 2;
    r.Bottom = r.Top + fh;
    const unsigned align = alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
    if (!Caption().empty())
        c->DrawText(Caption(), r, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align);
}

// ---------------------------------------------------------------------------------------------
// TForm

// A window is created parentless and then given its parent as a window, so that it is never
// shown as a child in between.
TForm::TForm(QWidget* parent, TComponent* owner) : TControl(nullptr, owner)
{
    InstallMenuKeys();
    // Unlike other controls, a form starts hidden even when it is constructed with a parent.
    visibleFlag_ = false;
    if (parent)
        QWidget::setParent(parent, Qt::Window);
    // A form is not opaque, so paintEvent fills its background with Color.
    SetOpaque(false);
    ApplyWindowFlags();
}

TForm::~TForm()
{
    if (Application()->MainForm == this)
        Application()->MainForm = nullptr;
}

// The dialog and tool styles replace Qt::Window instead of adding to it, while StayOnTop adds to
// any style.
void TForm::ApplyWindowFlags()
{
    Qt::WindowFlags f = Qt::Window;
    switch (borderStyle_) {
    case bsFormNone: f |= Qt::FramelessWindowHint; break;
    case bsFormDialog: f = Qt::Dialog; break;
    case bsFormToolWindow:
    case bsFormSizeToolWin: f = Qt::Tool; break;
    default: break;
    }
    if (formStyle_ == fsStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a visible widget, so the form is shown again if it was both requested
    // visible and actually shown.
    const bool vis = visibleFlag_ && isVisible();
    setWindowFlags(f);
    if (vis)
        QWidget::setVisible(true);
}

void TForm::SetBorderStyle(TFormBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle s)
{
    if (s == formStyle_)
        return;
    formStyle_ = s;
    ApplyWindowFlags();
}

// Full screen reads as maximized, and minimized wins when both are set.
TWindowState TForm::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized) return wsMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState s)
{
    // Other state bits, such as full screen and active, are kept; wsNormal only clears minimized
    // and maximized.
    Qt::WindowStates next = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s == wsMinimized) next |= Qt::WindowMinimized;
    if (s == wsMaximized) next |= Qt::WindowMaximized;
    setWindowState(next);
}

// Qt's resize sets the client area and leaves out the frame, so client size and widget size are
// the same here.
void TForm::SetClientSize(int w, int h) { resize(std::max(0, w), std::max(0, h)); }

// A form always moves and resizes in separate calls and never asks a parent to lay it out, unlike
// TControl::SetBounds.
void TForm::SetBounds(int left, int top, int width, int height)
{
    const QSize next(std::max(0, width), std::max(0, height));
    const bool resized = next != size();
    move(left, top);
    resize(next);
    if (resized)
        Realign();
}

void TForm::TextChanged() { setWindowTitle(Cp949ToQString(Caption())); }

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    modal_ = true;
    // The result of StandModalInFront decides whether TakeBackFront has to undo it afterwards.
    const bool raised = StandModalInFront(*this);
    setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    QEventLoop loop;
    const QPointer<TForm> self(this);
    QTimer poll;
    // The nested loop is checked every 10 ms and stops once the form is destroyed, hidden, or
    // given a result.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (!self || !self->isVisible() || self->modalResult_ != mrNone)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    // If the form was destroyed during the loop, none of its members are touched and mrCancel is
    // returned.
    if (!self)
        return mrCancel;
    modal_ = false;
    setWindowModality(Qt::NonModal);
    if (isVisible())
        SetVisible(false);
    if (raised)
        TakeBackFront(*this);
    // A form hidden without a result counts as cancelled.
    return modalResult_ == mrNone ? mrCancel : modalResult_;
}

void TForm::SetModalResult(int r)
{
    modalResult_ = r;
    // A result other than mrNone on a shown modal form closes it through Close, which can still
    // refuse and set the result back to mrNone.
    if (modal_ && r != mrNone)
        Close();
}

void TForm::Close()
{
    // closing_ makes a Close that starts while the form is being hidden or minimized return at
    // once.
    if (closing_)
        return;
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose) {
        // A refusal clears any pending modal result, so ShowModal keeps waiting.
        if (modal_)
            modalResult_ = mrNone;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone) {
        if (modal_)
            modalResult_ = mrNone;
        return;
    }
    // A modal form closed without a result gets mrCancel.
    if (modal_ && modalResult_ == mrNone)
        modalResult_ = mrCancel;
    closing_ = true;
    if (action == caMinimize) {
        showMinimized();
    } else {
        SetVisible(false);
        // caFree hides the form first and deletes it later, after the current event has finished.
        if (action == caFree)
            deleteLater();
    }
    closing_ = false;
    // Closing the main form ends the application unless the form was only minimized.
    if (Application()->MainForm == this && action != caMinimize)
        Application()->Terminate();
}

void TForm::closeEvent(QCloseEvent* e)
{
    // The Qt close request is always ignored and handed to Close, which hides or deletes the form
    // itself, so the window's close button also obeys OnCloseQuery and OnClose.
    e->ignore();
    Guarded([&]() { Close(); });
}

void TForm::showEvent(QShowEvent* e)
{
    // Spontaneous shows, such as restoring from the taskbar, also set visibleFlag_.
    visibleFlag_ = true;
    QWidget::showEvent(e);
    if (OnShow)
        OnShow(this);
}

void TForm::hideEvent(QHideEvent* e)
{
    // Only a hide made by the program clears visibleFlag_; a spontaneous hide such as minimizing
    // leaves the form visible as far as the program is concerned.
    if (!e->spontaneous())
        visibleFlag_ = false;
    QWidget::hideEvent(e);
    if (OnHide)
        OnHide(this);
}

bool TForm::event(QEvent* e)
{
    // Activation and deactivation are reported before the normal event handling runs.
    if (e->type() == QEvent::WindowActivate && OnActivate)
        OnActivate(this);
    if (e->type() == QEvent::WindowDeactivate && OnDeactivate)
        OnDeactivate(this);
    return TControl::event(e);
}

// ---------------------------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>())
{
    QObject::connect(timer_.get(), &QTimer::timeout, [this]() {
        Guarded([&]() {
            if (OnTimer)
                OnTimer(this);
        });
    });
    // The timer starts at once, because enabled_ starts true with a 1000 ms interval.
    Update();
}

// The timer is stopped before it is destroyed, so no timeout reaches a half-destroyed object.
TTimer::~TTimer() { timer_->stop(); }

void TTimer::SetEnabled(bool v)
{
    if (v == enabled_)
        return;
    enabled_ = v;
    Update();
}

void TTimer::SetInterval(unsigned ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    Update();
}

// Every change starts the countdown again from zero. An interval of 0 leaves the timer stopped
// instead of letting Qt fire it whenever the event loop is idle.
void TTimer::Update()
{
    timer_->stop();
    if (enabled_ && interval_ > 0)
        timer_->start(static_cast<int>(interval_));
}

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::ProcessMessages()
{
    // Does nothing until a Qt application object exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate()
{
    // terminated_ is set even when there is no Qt application to quit.
    terminated_ = true;
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

TApplication* Application()
{
    // A function-local static, created on the first call and shared by every caller.
    static TApplication app;
    return &app;
}
