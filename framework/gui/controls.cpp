/*
 * Wraps Win32 windows in a tree of controls: TControl keeps bounds, text, colour, font, cursor and
 * the parent link for windowless controls, TWinControl adds a real window made on demand, and
 * TGraphicControl and TCustomControl paint through a canvas. System messages enter through
 * StdWndProc, which finds the control by a window property (or the thread-local control being
 * created) and calls its replaceable WindowProc; WndProc dispatches to handlers and DefaultHandler
 * passes the rest to the system class procedure. A windowed parent paints, hit-tests and forwards
 * mouse input to its windowless children, reflects child notifications back to them as CN_
 * messages, and routes dialog keys and accelerators to the form host. Windows are made top-down by
 * Handle(), parents before children, and torn down children first. AllocateHWnd and DeallocateHWnd
 * give message-only windows bound to a method.
 */
#include "framework/gui/controls.h"

#include "framework/core/stringlist.h"
#include "framework/core/typinfo.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <map>

namespace {

// The window property that leads from a window to its control.
constexpr char kControlProp[] = "KestrovaControl";
// Property on utility windows that holds a heap TWndMethod; AllocateHWnd sets it and
// DeallocateHWnd removes and frees it.
constexpr char kUtilProp[] = "KestrovaMethod";
// Window class registered at most once per process for the message-only utility windows.
constexpr char kUtilClass[] = "TPUtilWindow";

// The control whose window CreateWindowExA is making on this thread: its first messages
// (WM_GETMINMAXINFO, WM_NCCREATE) arrive before the property can be set.
thread_local TWinControl *creatingControl = nullptr;

// The system procedure behind each window class we registered, by class name.
std::map<std::string, WNDPROC> &ClassProcs() {
  // A function-local static, so the map exists on first use whatever the order of static
  // initialisation; the value is DefWindowProcA for classes that superclass no system class.
  static std::map<std::string, WNDPROC> procs;
  return procs;
}

// Lets a window of one of our classes that has no attached control (after DetachHandle, say) still
// get its system behaviour; an unknown or unreadable class name leaves the buffer empty and falls
// back to DefWindowProcA.
WNDPROC ClassProcOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  auto it = ClassProcs().find(name);
  return it != ClassProcs().end() ? it->second : DefWindowProcA;
}

HINSTANCE ModuleInstance() {
  return GetModuleHandleA(nullptr);
}

// Child IDs go out through the hMenu field: the first call returns 101, and when the counter would
// reach 0xFFFF it restarts at 100, so 0xFFFF is never handed out and IDs repeat after a wrap.
WORD NextControlId() {
  static WORD id = 100;
  if (++id == 0xFFFF)
    id = 100;
  return id;
}

// VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN are consecutive codes, so one range test covers all four.
bool IsArrowKey(WPARAM key) {
  return key >= VK_LEFT && key <= VK_DOWN;
}

} // namespace

// Maps a TCursor to a shared system cursor loaded with a null instance; crNone gives a null
// handle, which SetCursor takes as no cursor, and any value without a case, crDefault included,
// gives the arrow.
HCURSOR CursorHandle(TCursor cursor) {
  LPCSTR id = IDC_ARROW;
  switch (cursor) {
  case crCross:
    id = IDC_CROSS;
    break;
  case crIBeam:
    id = IDC_IBEAM;
    break;
  case crSizeNESW:
    id = IDC_SIZENESW;
    break;
  case crSizeNS:
    id = IDC_SIZENS;
    break;
  case crSizeNWSE:
    id = IDC_SIZENWSE;
    break;
  case crSizeWE:
    id = IDC_SIZEWE;
    break;
  case crUpArrow:
    id = IDC_UPARROW;
    break;
  case crHourGlass:
    id = IDC_WAIT;
    break;
  case crNo:
    id = IDC_NO;
    break;
  case crAppStart:
    id = IDC_APPSTARTING;
    break;
  case crHelp:
    id = IDC_HELP;
    break;
  case crHandPoint:
    id = IDC_HAND;
    break;
  case crSizeAll:
    id = IDC_SIZEALL;
    break;
  case crNone:
    return nullptr;
  default:
    break;
  }
  return LoadCursorA(nullptr, id);
}

// ================================================================== TControl

TControl::TControl(TComponent *owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  // Perform and StdWndProc both call through WindowProc rather than WndProc, so replacing this
  // method pointer hooks every message of the control; by default it leads to the virtual WndProc.
  WindowProc = TWndMethod(this, &TControl::WndProc);
  // Every change to the font object lands in FontChange, which decides whether the change breaks
  // the link to the parent's font.
  font_->SetOnChange(TNotifyEvent(this, &TControl::FontChange));
}

// Unlinks from the parent so its controls_ and tab list keep no pointer to a destroyed control.
TControl::~TControl() {
  if (parent_ != nullptr)
    parent_->RemoveControl(this);
}

// Dispatches synchronously through WindowProc without passing through the system queue, and hands
// back whatever Result the handlers left.
intptr_t TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m;
  m.Msg = msg;
  m.WParam = wParam;
  m.LParam = lParam;
  WindowProc(m);
  return m.Result;
}

// Handles only framework notifications here; everything else reaches the virtual DefaultHandler,
// which windowed controls override to reach the system.
void TControl::WndProc(TMessage &m) {
  switch (m.Msg) {
  case CM_MOUSEENTER:
    CMMouseEnter(m);
    return;
  case CM_MOUSELEAVE:
    CMMouseLeave(m);
    return;
  case CM_PARENTCOLORCHANGED:
    ParentColorChanged();
    return;
  case CM_PARENTFONTCHANGED:
    ParentFontChanged();
    return;
  default:
    break;
  }
  DefaultHandler(m);
}

// A windowless control answers WM_GETTEXTLENGTH from its stored text and leaves Result untouched
// for every other message.
void TControl::DefaultHandler(TMessage &m) {
  if (m.Msg == WM_GETTEXTLENGTH)
    m.Result = static_cast<intptr_t>(text_.size());
}

void TControl::CMMouseEnter(TMessage &) {
  mouseInControl_ = true;
  if (OnMouseEnter)
    OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage &) {
  mouseInControl_ = false;
  if (OnMouseLeave)
    OnMouseLeave(this);
}

void TControl::WMLButtonDown(TMessage &) {
  controlState_ |= csLButtonDown;
}

// A click needs a press and a release both seen by this control, and the release must land inside
// it in local coordinates: with width 80 and height 20, a release at (79,19) clicks and one at
// (80,5) does not.
void TControl::WMLButtonUp(TMessage &m) {
  if ((controlState_ & csLButtonDown) == 0)
    return;
  controlState_ &= ~csLButtonDown;
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  if (p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_)
    Click();
}

// The old parent lets go first, then the new one inserts the control and at once pushes its font
// and colour when the parentFont_ or parentColor_ links are set; a null parent only detaches.
void TControl::SetParent(TWinControl *parent) {
  if (parent == parent_)
    return;
  if (parent == this)
    throw EComponentError("a control cannot be its own parent");
  if (parent_ != nullptr)
    parent_->RemoveControl(this);
  if (parent != nullptr) {
    parent->InsertControl(this);
    ParentFontChanged();
    ParentColorChanged();
  }
}

// Streaming hook: a parent that is not a windowed control is ignored and the control stays where
// it is.
void TControl::SetParentComponent(TComponent *parent) {
  if (auto *wc = dynamic_cast<TWinControl *>(parent))
    SetParent(wc);
}

TComponent *TControl::GetParentComponent() const {
  return parent_;
}

// Invalidating before and after the field change repaints both the area the control leaves and the
// one it moves to; negative sizes are stored as 0.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_)
    return;
  Invalidate();
  SetBoundsFields(left, top, std::max(width, 0), std::max(height, 0));
  Invalidate();
  BoundsChanged();
}

RECT TControl::ClientRect() const {
  return {0, 0, width_, height_};
}

// Keeps the border the same: when width_ is 104 and ClientWidth() reports 100, asking for 200 sets
// the width to 204; for a windowless control the two widths match and the value is set as given.
void TControl::SetClientWidth(int value) {
  SetWidth(value + width_ - ClientWidth());
}
void TControl::SetClientHeight(int value) {
  SetHeight(value + height_ - ClientHeight());
}

// Adds the control's own offset to its parent's origin, recursing up the chain; a control without
// a parent returns its own left and top.
POINT TControl::ClientOrigin() {
  POINT p{left_, top_};
  if (parent_ != nullptr) {
    POINT o = parent_->ClientOrigin();
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

// A windowed control asks the system directly, which makes its window if it has none yet; a
// windowless one shifts the point by its offset and asks the parent, and without a parent the
// point comes back unchanged.
POINT TControl::ClientToScreen(POINT point) {
  if (auto *wc = dynamic_cast<TWinControl *>(this)) {
    ::ClientToScreen(wc->Handle(), &point);
    return point;
  }
  if (parent_ == nullptr)
    return point;
  return parent_->ClientToScreen({point.x + left_, point.y + top_});
}

// Inverse of ClientToScreen: the parent maps the screen point into its client area, then the
// control's own offset is removed.
POINT TControl::ScreenToClient(POINT point) {
  if (auto *wc = dynamic_cast<TWinControl *>(this)) {
    ::ScreenToClient(wc->Handle(), &point);
    return point;
  }
  if (parent_ == nullptr)
    return point;
  POINT p = parent_->ScreenToClient(point);
  return {p.x - left_, p.y - top_};
}

// Invalidate does nothing for a hidden control, so on hiding the area is invalidated while still
// visible and on showing only after the flag is set; either way the parent repaints the control's
// rectangle.
void TControl::SetVisible(bool value) {
  if (value == visible_)
    return;
  if (!value)
    Invalidate();
  visible_ = value;
  if (value)
    Invalidate();
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
}

// A windowless control shows only when it is visible and its whole parent chain shows; without a
// parent it never does.
bool TControl::Showing() const {
  return visible_ && parent_ != nullptr && parent_->Showing();
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_)
    return;
  enabled_ = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
  Invalidate();
}

std::string TControl::Text() const {
  return text_;
}

// Compares against the virtual Text(), so a windowed control compares with what its window now
// holds; the buffer is set before CM_TEXTCHANGED goes out and TextChanged runs last.
void TControl::SetText(const std::string &text) {
  if (text == Text())
    return;
  SetTextBuffer(text);
  Perform(CM_TEXTCHANGED, 0, 0);
  TextChanged();
}

void TControl::SetTextBuffer(const std::string &text) {
  text_ = text;
  Invalidate();
}

// An explicit colour always breaks the link to the parent's colour, even when the value is the one
// already held.
void TControl::SetColor(TColor value) {
  parentColor_ = false;
  if (value == color_)
    return;
  color_ = value;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  parentColor_ = value;
  if (value)
    ParentColorChanged();
}

// Copies the parent's colour only while linked and only when it differs; ColorChanged on a
// windowed control then passes the change on to its own children.
void TControl::ParentColorChanged() {
  if (!parentColor_ || parent_ == nullptr || parent_->color_ == color_)
    return;
  color_ = parent_->color_;
  ColorChanged();
}

void TControl::ColorChanged() {
  Perform(CM_COLORCHANGED, 0, 0);
  Invalidate();
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value)
    ParentFontChanged();
}

// The flag tells FontChange that this change comes from the parent, so parentFont_ stays true
// during Assign; if Assign throws the flag is cleared so later edits by the user still break the
// link.
void TControl::ParentFontChanged() {
  if (!parentFont_ || parent_ == nullptr)
    return;
  updatingFromParent_ = true;
  try {
    font_->Assign(*parent_->font_);
  } catch (...) {
    updatingFromParent_ = false;
    throw;
  }
  updatingFromParent_ = false;
}

// Any font edit not made by ParentFontChanged ends the link to the parent's font before the change
// is announced.
void TControl::FontChange(TObject *) {
  if (!updatingFromParent_)
    parentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() {
  Perform(CM_FONTCHANGED, 0, 0);
  Invalidate();
}

void TControl::SetCursor(TCursor value) {
  if (value == cursor_)
    return;
  cursor_ = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

// A windowless control has no window of its own, so its bounds rectangle, in the parent's client
// coordinates, is invalidated in the parent's window; nothing happens without a parent window or
// while hidden.
void TControl::Invalidate() {
  if (parent_ != nullptr && parent_->HandleAllocated() && visible_) {
    RECT r = BoundsRect();
    InvalidateRect(parent_->handle_, &r, TRUE);
  }
}

// Pushes out pending painting of the parent window, which is where a windowless control draws.
void TControl::Update() {
  if (parent_ != nullptr)
    parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// The end of controls_ is painted last by PaintControls and hit first by ControlAtPos, which
// searches in reverse, so moving the control there puts it on top; a windowed control is also
// raised in the system z-order without activation.
void TControl::BringToFront() {
  if (parent_ == nullptr)
    return;
  auto &list = parent_->controls_;
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  if (auto *wc = dynamic_cast<TWinControl *>(this); wc && wc->HandleAllocated())
    SetWindowPos(wc->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::Click() {
  if (onClick_)
    onClick_(this);
}

namespace {

// The form host a control sits on (the control itself when it is one), as a window that takes
// messages and as the host; both null when there is none.
struct TFormHostOf {
  // Null when the host found is not a windowed control; both stay null when no ancestor is a form
  // host.
  TWinControl *Window = nullptr;
  IFormHost *Host = nullptr;
};

// Walks from the control itself up through its parents and stops at the first one that implements
// IFormHost.
TFormHostOf FormHostOf(const TControl *control) {
  for (TControl *c = const_cast<TControl *>(control); c != nullptr; c = c->Parent())
    if (auto *host = dynamic_cast<IFormHost *>(c))
      return {dynamic_cast<TWinControl *>(c), host};
  return {};
}

} // namespace

// ================================================================== TWinControl

TWinControl::TWinControl(TComponent *owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Marks this component as being destroyed before any child goes.
  SetComponentState(ComponentState() | csDestroying);
  // Children go first, the last one first, as their windows still have a parent to sit on.
  while (!controls_.empty()) {
    TControl *child = controls_.back();
    // Unlinking before delete means the child's destructor finds no parent to search again, and a
    // windowed child's window is destroyed by RemoveControl while ours still exists.
    RemoveControl(child);
    delete child;
  }
  // Our own window goes last, after every child window is gone.
  DestroyHandle();
}

// Windows are made top-down: the parent is asked first, and handle_ is checked again because the
// parent's creation of its child windows may already have made this one.
HWND TWinControl::Handle() {
  if (handle_ == nullptr) {
    if (Parent() != nullptr)
      Parent()->HandleNeeded(); // makes ours too, with the other children
    if (handle_ == nullptr) {
      CreateWnd();
      CreateHandleDone();
    }
  }
  return handle_;
}

// Looks up the control through the window property; a window asked about before its first message
// has no property yet, so one whose class procedure is StdWndProc is taken to be the window being
// created and claims creatingControl. IsLive drops pointers to objects already freed.
TWinControl *TWinControl::FromHandle(HWND window) {
  if (window == nullptr)
    return nullptr;
  auto *c = static_cast<TWinControl *>(GetPropA(window, kControlProp));
  if (c == nullptr && creatingControl != nullptr &&
      GetClassLongPtrA(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&StdWndProc)) {
    // Asked about (by a creation hook) before its first message: the window being made.
    c = creatingControl;
    creatingControl = nullptr;
    c->AttachHandle(window);
  }
  return TObject::IsLive(c) ? c : nullptr;
}

// Walks up the parent windows until one belongs to a control, stopping after the first window that
// is not a child, so a window nested inside a control (the edit in a combo box) resolves to that
// control.
TWinControl *TWinControl::FindControl(HWND window) {
  for (HWND w = window; w != nullptr; w = GetParent(w)) {
    if (TWinControl *c = FromHandle(w))
      return c;
    if ((GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD) == 0)
      break;
  }
  return nullptr;
}

// Shared procedure of every window class registered here: the first message of a new window
// attaches creatingControl, which is cleared so no later window claims it, and windows without a
// control get their system class procedure.
LRESULT CALLBACK TWinControl::StdWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *control = static_cast<TWinControl *>(GetPropA(window, kControlProp));
  if (control == nullptr && creatingControl != nullptr) {
    control = creatingControl;
    creatingControl = nullptr;
    control->AttachHandle(window);
  }
  if (control == nullptr)
    return CallWindowProcA(ClassProcOf(window), window, msg, wParam, lParam);
  TMessage m;
  m.Msg = msg;
  m.WParam = wParam;
  m.LParam = lParam;
  // A copy: a handler may free the control (a form that releases itself).
  const TWndMethod proc = control->WindowProc;
  try {
    proc(m);
  } catch (...) {
    // Exceptions are handed to HandleWindowException so none crosses back into the system's
    // message dispatch; the window then gets whatever Result was set before the throw.
    HandleWindowException();
  }
  return m.Result;
}

void TWinControl::AttachHandle(HWND window) {
  handle_ = window;
  SetPropA(window, kControlProp, this);
}

// Resets the mouse tracking, hover and capture state tied to the old window, so a recreated window
// starts with none of it.
void TWinControl::DetachHandle() {
  if (handle_ == nullptr)
    return;
  RemovePropA(handle_, kControlProp);
  handle_ = nullptr;
  trackingMouse_ = false;
  mouseControl_ = nullptr;
  captureControl_ = nullptr;
}

// Default parameters describe a child window at the stored bounds with the stored caption; each
// C++ class gets its own window class through ClassName(), and a subclass can fill SystemClassName
// to superclass a system control.
void TWinControl::CreateParams(TCreateParams &p) {
  p.Caption = StoredText();
  p.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible())
    p.Style |= WS_VISIBLE;
  if (!Enabled())
    p.Style |= WS_DISABLED;
  if (tabStop_)
    p.Style |= WS_TABSTOP;
  p.X = Left();
  p.Y = Top();
  p.Width = Width();
  p.Height = Height();
  if (Parent() != nullptr)
    p.WndParent = Parent()->Handle();
  p.Menu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(NextControlId()));
  p.WinClassName = ClassName();
}

// Registers the window class once per class name and caches its system procedure in ClassProcs;
// defWndProc_ is set before creation because the first messages, such as WM_NCCREATE, arrive
// inside CreateWindowExA and reach DefaultHandler.
void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  if (p.WndParent == nullptr && (p.Style & WS_CHILD) != 0)
    throw EComponentError("control " + Name() + " has no parent window");

  auto &procs = ClassProcs();
  auto it = procs.find(p.WinClassName);
  if (it == procs.end()) {
    WNDCLASSA wc{};
    WNDPROC original = DefWindowProcA;
    if (!p.SystemClassName.empty()) {
      // A superclass: the system class's styles, extra bytes and cursor, our procedure.
      if (!GetClassInfoA(nullptr, p.SystemClassName.c_str(), &wc))
        throw EComponentError("no system window class " + p.SystemClassName);
      original = wc.lpfnWndProc;
      // The class is registered in our own module, so the global flag copied from the system class
      // is dropped.
      wc.style &= ~CS_GLOBALCLASS;
    } else {
      wc.style = p.ClassStyle;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = p.Background;
    }
    wc.lpfnWndProc = &TWinControl::StdWndProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = p.WinClassName.c_str();
    // A class already registered, by an earlier run of this code or elsewhere in the process, is
    // accepted rather than treated as a failure.
    if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw EComponentError("cannot register the window class " + p.WinClassName);
    it = procs.emplace(p.WinClassName, original).first;
  }
  defWndProc_ = it->second;

  SetControlState(ControlState() | csCreating);
  // StdWndProc and FromHandle read creatingControl during the call; it and csCreating are cleared
  // on both the throwing and the normal path.
  creatingControl = this;
  HWND window = nullptr;
  try {
    window = CreateWindowHandle(p);
  } catch (...) {
    creatingControl = nullptr;
    SetControlState(ControlState() & ~csCreating);
    throw;
  }
  creatingControl = nullptr;
  SetControlState(ControlState() & ~csCreating);
  if (window == nullptr) {
    // Creation can fail after early messages already attached the window (WM_NCCREATE returning
    // FALSE, say), so the property and fields set then are undone before throwing.
    DetachHandle();
    throw EComponentError("cannot create the window of " + Name() + " (" + p.WinClassName + ")");
  }
  // StdWndProc normally attaches the window on its first message; this covers a window whose
  // creation sent none through it.
  if (handle_ != window)
    AttachHandle(window);
  // Reads the rectangle back because the system may adjust the requested position or size during
  // creation.
  UpdateBounds();
}

HWND TWinControl::CreateWindowHandle(const TCreateParams &p) {
  return CreateWindowExA(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y,
                         p.Width, p.Height, p.WndParent, p.Menu, ModuleInstance(), nullptr);
}

// The font is set before the children are made, and children are made in tab order, each finding
// this window already in place as its parent.
void TWinControl::CreateHandleDone() {
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
  CreateChildHandles();
}

void TWinControl::CreateChildHandles() {
  for (TWinControl *child : tabList_)
    if (!child->HandleAllocated())
      child->Handle();
}

void TWinControl::DestroyWnd() {
  if (handle_ != nullptr)
    DestroyWindow(handle_);
}

// DestroyWindow sends WM_NCDESTROY, whose handler detaches the window; the explicit DetachHandle
// covers a window whose messages no longer reach this control.
void TWinControl::DestroyHandle() {
  if (handle_ == nullptr)
    return;
  SetControlState(ControlState() | csDestroyingHandle);
  DestroyHandleStart();
  DestroyWnd();
  DetachHandle(); // in case WM_NCDESTROY never reached us
  SetControlState(ControlState() & ~csDestroyingHandle);
}

// Goes through Perform so a replaced WindowProc can see and handle the request.
void TWinControl::RecreateWnd() {
  if (handle_ != nullptr)
    Perform(CM_RECREATEWND, 0, 0);
}

// The new window is made only when the old one was showing or the control has a parent.
void TWinControl::CMRecreateWnd(TMessage &) {
  if (handle_ == nullptr)
    return;
  bool showing = Showing();
  // Children's windows die with ours; they make new ones with the new window.
  DestroyHandle();
  if (showing || Parent() != nullptr)
    HandleNeeded();
}

TControl *TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EComponentError("control index out of range (" + std::to_string(index) + ")");
  return controls_[static_cast<size_t>(index)];
}

// Considers only windowless children that are visible, and enabled unless allowDisabled is set,
// searching topmost first; the point is in this control's client coordinates and PtInRect excludes
// the right and bottom edges, so a child at left 10 with width 20 is hit for x from 10 to 29.
TControl *TWinControl::ControlAtPos(POINT point, bool allowDisabled) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl *c = *it;
    if (dynamic_cast<TWinControl *>(c) != nullptr || !c->Visible() ||
        (!c->Enabled() && !allowDisabled))
      continue;
    RECT r = c->BoundsRect();
    if (PtInRect(&r, point))
      return c;
  }
  return nullptr;
}

// Windowed children join the end of tabList_, so the tab order follows insertion until changed;
// one gets its window at once when this control already has one and the child is visible, while a
// windowless child is invalidated after parent_ is set so its area paints.
void TWinControl::InsertControl(TControl *control) {
  controls_.push_back(control);
  control->parent_ = this;
  if (auto *wc = dynamic_cast<TWinControl *>(control)) {
    tabList_.push_back(wc);
    if (HandleAllocated() && !wc->HandleAllocated() && wc->Visible())
      wc->HandleNeeded();
  } else {
    control->Invalidate();
  }
}

// A windowless child is invalidated while parent_ still points here, since Invalidate needs it;
// the hover and capture pointers are cleared so none is left pointing at the removed control.
void TWinControl::RemoveControl(TControl *control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end())
    return;
  if (dynamic_cast<TWinControl *>(control) == nullptr)
    control->Invalidate();
  controls_.erase(it);
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
  if (mouseControl_ == control)
    mouseControl_ = nullptr;
  if (captureControl_ == control)
    captureControl_ = nullptr;
  control->parent_ = nullptr;
  if (auto *wc = dynamic_cast<TWinControl *>(control);
      wc && wc->HandleAllocated() && !wc->IsDestroying())
    wc->DestroyHandle(); // its window cannot stay on our window
}

// The position in the parent's tab list, or -1 without a parent.
int TWinControl::TabOrder() const {
  if (Parent() == nullptr)
    return -1;
  const auto &list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A negative value or one past the end places the control last: with three siblings, 7 gives
// position 3. While loading, the request is kept so SortTabListByRequests can apply it once every
// sibling exists.
void TWinControl::SetTabOrder(int value) {
  requestedTabOrder_ = value;
  if (Parent() == nullptr)
    return;
  auto &list = Parent()->tabList_;
  list.erase(std::find(list.begin(), list.end(), this));
  size_t pos =
      std::clamp<size_t>(value < 0 ? list.size() : static_cast<size_t>(value), 0, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), this);
  if (!IsLoading())
    requestedTabOrder_ = -1;
}

// Each control is keyed by its requested position or, without one, its current index, and the
// stable sort keeps the current order on ties: with A, B, C and only C asking for 0, the keys are
// 0, 1, 0 and the result is A, C, B.
void TWinControl::SortTabListByRequests() {
  // Form data gives every control its final position while siblings are still missing; once
  // all of them exist the requested positions are applied together.
  std::vector<std::pair<int, TWinControl *>> keyed;
  for (size_t i = 0; i < tabList_.size(); ++i) {
    TWinControl *c = tabList_[i];
    keyed.emplace_back(c->requestedTabOrder_ >= 0 ? c->requestedTabOrder_ : static_cast<int>(i), c);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) {
    tabList_[i] = keyed[i].second;
    keyed[i].second->requestedTabOrder_ = -1;
  }
}

void TWinControl::SetTabStop(bool value) {
  if (value == tabStop_)
    return;
  tabStop_ = value;
  if (handle_ != nullptr) {
    LONG_PTR style = GetWindowLongPtrA(handle_, GWL_STYLE);
    style = value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrA(handle_, GWL_STYLE, style);
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

std::vector<TWinControl *> TWinControl::TabList() const {
  return tabList_;
}

namespace {

// Depth first, each container before its own windowed children, so tabbing walks into a container
// right after reaching it.
void CollectTabOrder(const TWinControl *parent, std::vector<TWinControl *> &out) {
  for (TWinControl *c : parent->TabList()) {
    out.push_back(c);
    CollectTabOrder(c, out);
  }
}

} // namespace

// Searches the flattened tab order with wrap-around. When current is not in the list, forward
// starts at n-1 so its first step reaches index 0, and backward starts at 0 so its first step
// reaches n-1: with n = 4, ((0 - 1) % 4 + 4) % 4 gives 3. Current itself is never returned, and
// null means no other control qualifies.
TWinControl *TWinControl::FindNextControl(TWinControl *current, bool forward,
                                          bool checkTabStop) const {
  std::vector<TWinControl *> list;
  CollectTabOrder(this, list);
  if (list.empty())
    return nullptr;
  const int n = static_cast<int>(list.size());
  int start = -1;
  if (auto it = std::find(list.begin(), list.end(), current); it != list.end())
    start = static_cast<int>(it - list.begin());
  if (start < 0)
    start = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    int i = ((forward ? start + step : start - step) % n + n) % n;
    TWinControl *c = list[static_cast<size_t>(i)];
    if (c != current && c->CanFocus() && (!checkTabStop || c->TabStop()))
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl *current, bool forward, bool checkTabStop) {
  if (TWinControl *next = FindNextControl(current, forward, checkTabStop))
    next->SetFocus();
}

// True when this window or any window below it holds the system focus.
bool TWinControl::Focused() {
  if (handle_ == nullptr)
    return false;
  HWND focus = GetFocus();
  return focus == handle_ || (focus != nullptr && IsChild(handle_, focus));
}

// Every ancestor must be visible and enabled, and the control must sit on a form host or have no
// parent at all.
bool TWinControl::CanFocus() {
  for (TControl *c = this; c != nullptr; c = c->Parent())
    if (!c->Visible() || !c->Enabled())
      return false;
  return FormHostOf(this).Host != nullptr || Parent() == nullptr;
}

// Inside a form the host is asked, so it can track its active control; otherwise system focus goes
// straight to the window, which is made here if needed.
void TWinControl::SetFocus() {
  if (TFormHostOf form = FormHostOf(this); form.Host != nullptr && form.Window != this)
    form.Host->FocusControl(this);
  else
    ::SetFocus(Handle());
}

// Made on first use with the current colour; ColorChanged keeps it in step once it exists, and
// ControlColors and WMEraseBkgnd paint with it.
TBrush &TWinControl::Brush() {
  if (!brush_) {
    brush_ = std::make_unique<TBrush>();
    brush_->SetColor(Color());
  }
  return *brush_;
}

// With a window, the fields are set, the window is moved, and UpdateBounds then stores what the
// system actually accepted; the system repaints the window, so no invalidation is done here.
void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (handle_ == nullptr) {
    TControl::SetBounds(left, top, width, height);
    return;
  }
  SetBoundsFields(left, top, std::max(width, 0), std::max(height, 0));
  SetWindowPos(handle_, nullptr, left, top, std::max(width, 0), std::max(height, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateBounds();
  BoundsChanged();
}

// GetWindowRect gives screen coordinates; for a child window both corners are mapped into the
// parent's client area, while a top-level window keeps screen coordinates.
void TWinControl::UpdateBounds() {
  if (handle_ == nullptr)
    return;
  RECT r;
  GetWindowRect(handle_, &r);
  if ((GetWindowLongPtrA(handle_, GWL_STYLE) & WS_CHILD) != 0) {
    HWND parent = GetParent(handle_);
    if (parent != nullptr)
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
  }
  SetBoundsFields(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

RECT TWinControl::ClientRect() const {
  if (handle_ == nullptr)
    return TControl::ClientRect();
  RECT r{};
  GetClientRect(handle_, &r);
  return r;
}

// SW_SHOWNA shows without activating; a control without a window gets one when it is shown and its
// parent already has a window.
void TWinControl::SetVisible(bool value) {
  if (value == Visible())
    return;
  TControl::SetVisible(value);
  if (Parent() != nullptr) {
    if (handle_ != nullptr)
      ShowWindow(handle_, value ? SW_SHOWNA : SW_HIDE);
    else if (value && Parent()->HandleAllocated())
      HandleNeeded();
  }
}

// With a window the system answers, and IsWindowVisible already takes every ancestor window into
// account.
bool TWinControl::Showing() const {
  if (handle_ != nullptr)
    return IsWindowVisible(handle_) != FALSE;
  return Visible() && Parent() != nullptr && Parent()->Showing();
}

// The window is enabled or disabled before the base class sends CM_ENABLEDCHANGED, so handlers see
// the window in its new state.
void TWinControl::SetEnabled(bool value) {
  if (value == Enabled())
    return;
  if (handle_ != nullptr)
    EnableWindow(handle_, value ? TRUE : FALSE);
  TControl::SetEnabled(value);
}

// With a window the text is read from it: the buffer gets one byte more than the length for the
// terminator and is cut to the count actually copied.
std::string TWinControl::Text() const {
  if (handle_ == nullptr)
    return StoredText();
  int n = GetWindowTextLengthA(handle_);
  std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  int got = GetWindowTextA(handle_, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

void TWinControl::SetTextBuffer(const std::string &text) {
  TControl::SetTextBuffer(text);
  if (handle_ != nullptr)
    SetWindowTextA(handle_, text.c_str());
}

void TWinControl::TextChanged() {}

// The font goes to the window with a redraw, then each child is told to copy it; the loop runs
// over a copy of controls_ because a handler may add or remove children.
void TWinControl::FontChanged() {
  if (handle_ != nullptr)
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
  TControl::FontChanged();
  TMessage m;
  m.Msg = CM_PARENTFONTCHANGED;
  for (TControl *c : std::vector<TControl *>(controls_))
    c->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// A brush already made takes the new colour, then children linked to this colour follow; a copy of
// the list is walked for the same reason as in FontChanged.
void TWinControl::ColorChanged() {
  if (brush_)
    brush_->SetColor(Color());
  TControl::ColorChanged();
  for (TControl *c : std::vector<TControl *>(controls_))
    c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// A windowed control invalidates its whole client area, background included.
void TWinControl::Invalidate() {
  if (handle_ != nullptr)
    InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Update() {
  if (handle_ != nullptr)
    UpdateWindow(handle_);
}

// Reflected messages are CN_BASE plus a system message below WM_USER. A reflected colour request
// no handler took still gets colours from ControlColors; other reflected messages and all
// framework messages answer 0 rather than reaching the system class; without a window, Result is
// left as it was.
void TWinControl::DefaultHandler(TMessage &m) {
  if (m.Msg >= CN_BASE && m.Msg < CN_BASE + WM_USER) {
    // A notification reflected to us that no handler took.
    if (m.Msg >= CN_CTLCOLORMSGBOX && m.Msg <= CN_CTLCOLORSTATIC)
      ControlColors(m);
    else
      m.Result = 0;
    return;
  }
  if (m.Msg >= CM_BASE && m.Msg < CN_BASE) {
    m.Result = 0; // framework messages mean nothing to the system class
    return;
  }
  if (handle_ != nullptr)
    m.Result = CallWindowProcA(defWndProc_, handle_, m.Msg, m.WParam, m.LParam);
}

// Sets text and background colour on the child's device context and returns this control's brush,
// which the system then uses for the background, so the brush must live as long as the control.
void TWinControl::ControlColors(TMessage &m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  SetBkColor(dc, ColorToRGB(Color()));
  m.Result = reinterpret_cast<intptr_t>(Brush().Handle());
}

// Offers the message to each child in turn and stops at the first that sets a nonzero Result; a
// copy of the list is walked and children freed during the loop are skipped.
void TWinControl::Broadcast(TMessage &m) {
  for (TControl *c : std::vector<TControl *>(controls_)) {
    if (!TObject::IsLive(c))
      continue;
    c->WindowProc(m);
    if (m.Result != 0)
      return;
  }
}

// Button messages go first to a windowless child under the mouse, and notifications go back to the
// child window that sent them; anything not taken there falls to TControl::WndProc and then
// DefaultHandler.
void TWinControl::WndProc(TMessage &m) {
  switch (m.Msg) {
  case WM_PAINT:
    WMPaint(m);
    return;
  case WM_ERASEBKGND:
    WMEraseBkgnd(m);
    return;
  case WM_WINDOWPOSCHANGED:
    WMWindowPosChanged(m);
    return;
  case WM_SETFOCUS:
    WMSetFocus(m);
    return;
  case WM_KILLFOCUS:
    WMKillFocus(m);
    return;
  case WM_MOUSEMOVE:
    WMMouseMove(m);
    return;
  case WM_MOUSELEAVE:
    WMMouseLeave(m);
    return;
  case WM_SETCURSOR:
    WMSetCursor(m);
    return;
  case WM_NCDESTROY:
    WMNCDestroy(m);
    return;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
    if (ForwardMouseToGraphic(m))
      return;
    break;
  case WM_COMMAND:
  case WM_NOTIFY:
  case WM_CTLCOLORMSGBOX:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN:
  case WM_CTLCOLORDLG:
  case WM_CTLCOLORSCROLLBAR:
  case WM_CTLCOLORSTATIC:
  case WM_DRAWITEM:
  case WM_MEASUREITEM:
  case WM_HSCROLL:
  case WM_VSCROLL:
    if (ReflectToChild(m))
      return;
    break;
  case CN_KEYDOWN:
  case CN_SYSKEYDOWN:
    CNKeyDown(m);
    return;
  case CN_CHAR:
  case CN_SYSCHAR:
    CNChar(m);
    return;
  case CM_DIALOGKEY:
    CMDialogKey(m);
    return;
  case CM_DIALOGCHAR:
    CMDialogChar(m);
    return;
  case CM_RECREATEWND:
    CMRecreateWnd(m);
    return;
  default:
    break;
  }
  TControl::WndProc(m);
}

// Finds the window that sent the message: NMHDR for WM_NOTIFY, the item window for WM_DRAWITEM and
// the child ID in WParam for WM_MEASUREITEM (a WParam of 0 means a menu), and LParam for the rest,
// which is 0 for menu commands and a window's own scroll bars, so those stay here.
bool TWinControl::ReflectToChild(TMessage &m) {
  HWND child = nullptr;
  switch (m.Msg) {
  case WM_NOTIFY:
    if (m.LParam != 0)
      child = reinterpret_cast<NMHDR *>(m.LParam)->hwndFrom;
    break;
  case WM_DRAWITEM:
    if (m.WParam != 0 && m.LParam != 0)
      child = reinterpret_cast<DRAWITEMSTRUCT *>(m.LParam)->hwndItem;
    break;
  case WM_MEASUREITEM:
    if (m.WParam != 0 && handle_ != nullptr)
      child = GetDlgItem(handle_, static_cast<int>(m.WParam));
    break;
  default:
    child = reinterpret_cast<HWND>(m.LParam);
    break;
  }
  if (child == nullptr || child == handle_)
    return false;
  // The edit inside a combo box reports for the combo box.
  TWinControl *target = m.Msg >= WM_CTLCOLORMSGBOX && m.Msg <= WM_CTLCOLORSTATIC
                            ? FindControl(child)
                            : FromHandle(child);
  if (target == nullptr || target == this)
    return false;
  // The child handles it as CN_BASE plus the original message, and its answer becomes ours.
  m.Result = target->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
  return true;
}

// Classes that do not paint themselves get system painting. A supplied device context, as
// PaintControls passes, is used as it is; otherwise BeginPaint is called here and EndPaint runs on
// both the normal and the throwing path.
void TWinControl::WMPaint(TMessage &m) {
  if (!PaintsItself()) {
    DefaultHandler(m);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  const bool own = dc == nullptr;
  if (own)
    dc = BeginPaint(handle_, &ps);
  try {
    PaintWindow(dc);
    PaintControls(dc);
  } catch (...) {
    if (own)
      EndPaint(handle_, &ps);
    throw;
  }
  if (own)
    EndPaint(handle_, &ps);
  m.Result = 0;
}

// Windowed controls draw nothing of their own here; TCustomControl overrides it to paint through
// its canvas.
void TWinControl::PaintWindow(HDC) {}

// With first given, children before it are skipped, so first and everything above it repaint. Each
// visible windowless child inside the clip region gets the viewport origin moved to its top-left
// and the clip cut to its size, so it paints in its own coordinates; SaveDC and RestoreDC undo
// both.
void TWinControl::PaintControls(HDC dc, TControl *first) {
  bool started = first == nullptr;
  for (TControl *c : std::vector<TControl *>(controls_)) {
    if (!started) {
      started = c == first;
      if (!started)
        continue;
    }
    if (dynamic_cast<TWinControl *>(c) != nullptr || !c->Visible())
      continue;
    RECT bounds = c->BoundsRect();
    if (!RectVisible(dc, &bounds))
      continue;
    int saved = SaveDC(dc);
    POINT org;
    GetViewportOrgEx(dc, &org);
    SetViewportOrgEx(dc, org.x + bounds.left, org.y + bounds.top, nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
}

// Fills the client area with the brush; a Result of 1 tells the system the background is already
// erased.
void TWinControl::WMEraseBkgnd(TMessage &m) {
  if (!PaintsItself()) {
    DefaultHandler(m);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  RECT r = ClientRect();
  FillRect(dc, &r, Brush().Handle());
  m.Result = 1;
}

// The system handles the move first, then the fields are read back so they follow moves made by
// the user or the system.
void TWinControl::WMWindowPosChanged(TMessage &m) {
  DefaultHandler(m);
  UpdateBounds();
}

// Inside a form the host learns which control now holds the focus.
void TWinControl::WMSetFocus(TMessage &m) {
  DefaultHandler(m);
  if (TFormHostOf form = FormHostOf(this); form.Host != nullptr && form.Window != this)
    form.Host->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage &m) {
  DefaultHandler(m);
}

// The old control gets CM_MOUSELEAVE before the new one gets CM_MOUSEENTER, and the old one is
// skipped if it has been freed meanwhile.
void TWinControl::SetMouseControl(TControl *control) {
  if (control == mouseControl_)
    return;
  TControl *old = mouseControl_;
  mouseControl_ = control;
  if (old != nullptr && TObject::IsLive(old))
    old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  if (control != nullptr)
    control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
}

// TrackMouseEvent asks for a single WM_MOUSELEAVE, so it is armed again after each leave, which is
// why WMMouseLeave and DetachHandle clear trackingMouse_; the windowless child under the mouse is
// updated, and a child holding capture gets the move in its own coordinates.
void TWinControl::WMMouseMove(TMessage &m) {
  if (!trackingMouse_ && handle_ != nullptr) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, handle_, 0};
    trackingMouse_ = TrackMouseEvent(&tme) != FALSE;
    if (!MouseInControl())
      Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
  }
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  SetMouseControl(ControlAtPos(p));
  if (captureControl_ != nullptr && TObject::IsLive(captureControl_))
    captureControl_->Perform(
        WM_MOUSEMOVE, m.WParam,
        MAKELPARAM(p.x - captureControl_->Left(), p.y - captureControl_->Top()));
  DefaultHandler(m);
}

// Leaving the window also leaves whichever windowless child was under the mouse.
void TWinControl::WMMouseLeave(TMessage &m) {
  trackingMouse_ = false;
  SetMouseControl(nullptr);
  if (MouseInControl())
    Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
  DefaultHandler(m);
}

// Acts only for the client area of this window itself, not of child windows named in WParam. A
// windowless child's cursor wins, disabled children included, then the control's own; crDefault on
// both leaves the class cursor to the system.
void TWinControl::WMSetCursor(TMessage &m) {
  if (LOWORD(m.LParam) == HTCLIENT && reinterpret_cast<HWND>(m.WParam) == handle_) {
    POINT p;
    GetCursorPos(&p);
    ::ScreenToClient(handle_, &p);
    TCursor cursor = Cursor();
    if (TControl *c = ControlAtPos(p, true); c != nullptr && c->Cursor() != crDefault)
      cursor = c->Cursor();
    if (cursor != crDefault) {
      ::SetCursor(CursorHandle(cursor));
      m.Result = 1;
      return;
    }
  }
  DefaultHandler(m);
}

// While a child holds capture every button message goes to it, even outside its bounds. A press
// takes system capture so moves outside the window still arrive, and a release frees it; a child
// at (10,20) clicked at (15,25) sees (5,5).
bool TWinControl::ForwardMouseToGraphic(TMessage &m) {
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  TControl *target = captureControl_ != nullptr ? captureControl_ : ControlAtPos(p);
  if (target == nullptr || !TObject::IsLive(target))
    return false;
  LPARAM local = MAKELPARAM(p.x - target->Left(), p.y - target->Top());
  switch (m.Msg) {
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    captureControl_ = target;
    SetCapture(handle_);
    break;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    captureControl_ = nullptr;
    if (GetCapture() == handle_)
      ReleaseCapture();
    break;
  default:
    break;
  }
  m.Result = target->Perform(m.Msg, m.WParam, local);
  return true;
}

// The last message a window receives; detaching here keeps handle_ and the property from pointing
// at a dead window.
void TWinControl::WMNCDestroy(TMessage &m) {
  DefaultHandler(m);
  DetachHandle();
}

// The control can claim the key through CM_WANTSPECIALKEY; otherwise its dialog code decides: Tab
// needs DLGC_WANTTAB, arrows DLGC_WANTARROWS, and Return, Escape and Cancel DLGC_WANTALLKEYS.
bool TWinControl::WantsSpecialKey(WPARAM key) {
  if (Perform(CM_WANTSPECIALKEY, key, 0) != 0)
    return true;
  UINT mask = DLGC_WANTALLKEYS;
  if (key == VK_TAB)
    mask = DLGC_WANTTAB;
  else if (IsArrowKey(key))
    mask = DLGC_WANTARROWS;
  return (Perform(WM_GETDLGCODE, 0, 0) & mask) != 0;
}

// Navigation keys the control does not want go to the form as CM_DIALOGKEY; a Result of 1 marks
// the key as handled and other keys stay with the control.
void TWinControl::CNKeyDown(TMessage &m) {
  m.Result = 0;
  const WPARAM key = m.WParam;
  const bool special =
      key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_CANCEL || IsArrowKey(key);
  if (!special || WantsSpecialKey(key))
    return;
  if (TWinControl *form = FormHostOf(this).Window)
    if (form->Perform(CM_DIALOGKEY, key, m.LParam) != 0)
      m.Result = 1;
}

void TWinControl::CNChar(TMessage &m) {
  m.Result = 0;
  // Alt+letter, or a plain letter where the focused control takes no characters (a button),
  // looks for a control with that accelerator.
  if (m.Msg == CN_CHAR && (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) != 0)
    return;
  // Space and control characters below 0x20, such as Tab (0x09) and Return (0x0D), are never
  // looked up as accelerators.
  if (m.WParam == VK_SPACE || m.WParam < 0x20)
    return;
  if (TWinControl *form = FormHostOf(this).Window)
    if (form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0)
      m.Result = 1;
}

// Each child in turn may claim the dialog key until one sets a nonzero Result.
void TWinControl::CMDialogKey(TMessage &m) {
  Broadcast(m);
}
void TWinControl::CMDialogChar(TMessage &m) {
  Broadcast(m);
}

// ================================================================== graphic and custom controls

TGraphicControl::TGraphicControl(TComponent *owner)
    : TControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

// Receives the messages its windowed parent forwards, with mouse coordinates already made local to
// this control.
void TGraphicControl::WndProc(TMessage &m) {
  switch (m.Msg) {
  case WM_PAINT:
    WMPaint(m);
    return;
  case WM_LBUTTONDOWN:
    WMLButtonDown(m);
    return;
  case WM_LBUTTONUP:
    WMLButtonUp(m);
    return;
  case WM_LBUTTONDBLCLK:
    if (OnDblClick)
      OnDblClick(this);
    return;
  default:
    break;
  }
  TControl::WndProc(m);
}

// Paints only into a supplied device context, which PaintControls prepares with the origin and
// clip set; the canvas holds it just for Paint and lets go on both the normal and the throwing
// path.
void TGraphicControl::WMPaint(TMessage &m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (dc == nullptr)
    return;
  canvas_->SetHandle(dc);
  try {
    canvas_->Font().Assign(*Font());
    Paint();
  } catch (...) {
    canvas_->SetHandle(nullptr);
    throw;
  }
  canvas_->SetHandle(nullptr);
}

TCustomControl::TCustomControl(TComponent *owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

// Keeps this window's own painting off the areas of its child windows.
void TCustomControl::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.Style |= WS_CLIPCHILDREN;
}

// WMPaint calls this before PaintControls, so windowless children draw over what Paint produces.
void TCustomControl::PaintWindow(HDC dc) {
  canvas_->SetHandle(dc);
  try {
    canvas_->Font().Assign(*Font());
    canvas_->Brush().SetColor(Color());
    Paint();
  } catch (...) {
    canvas_->SetHandle(nullptr);
    throw;
  }
  canvas_->SetHandle(nullptr);
}

// ================================================================== utility windows

namespace {

// Before the property is set (messages sent during CreateWindowExA) and after DeallocateHWnd
// removes it, the window only gets default processing.
LRESULT CALLBACK UtilWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *method = static_cast<TWndMethod *>(GetPropA(window, kUtilProp));
  if (method == nullptr || !method->Assigned())
    return DefWindowProcA(window, msg, wParam, lParam);
  TMessage m;
  m.Msg = msg;
  m.WParam = wParam;
  m.LParam = lParam;
  try {
    (*method)(m);
  } catch (...) {
    HandleWindowException();
  }
  return m.Result;
}

} // namespace

// The class is registered once, by a function-local static whose initialisation C++ runs only
// once, and a failure is remembered so every later call throws. HWND_MESSAGE makes a message-only
// window that is never shown; the method is copied to the heap and owned by the window property
// until DeallocateHWnd.
HWND AllocateHWnd(const TWndMethod &method) {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = UtilWndProc;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = kUtilClass;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  if (!registered)
    throw EComponentError("cannot register the utility window class");
  HWND window = CreateWindowExA(0, kUtilClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ModuleInstance(), nullptr);
  if (window == nullptr)
    throw EComponentError("cannot create a utility window");
  SetPropA(window, kUtilProp, new TWndMethod(method));
  return window;
}

// The method is removed and freed before DestroyWindow, so messages sent during destruction get
// default processing instead of calling it.
void DeallocateHWnd(HWND window) {
  if (window == nullptr)
    return;
  delete static_cast<TWndMethod *>(RemovePropA(window, kUtilProp));
  DestroyWindow(window);
}
