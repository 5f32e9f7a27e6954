/*
 * Implements forms, the screen's list of forms, and the application object with its message loop.
 * Application and Screen are process-wide pointers that the first TApplication and TScreen set.
 * Forms add themselves to Screen when built and leave it when destroyed, and consult Application
 * for the main form, task-bar ownership and error reporting. CreateParams computes a form's window
 * style, size and position from its border, icons, style and pending client size. Closing runs
 * through CloseQuery and OnClose, and a modal form disables the thread's other windows while
 * RunModalLoop pumps messages through TApplication::HandleMessage until a modal result is set.
 */
#include "framework/gui/forms.h"
#include "framework/gui/menus.h"
#include "framework/gui/registration.h"

#include "framework/core/formreader.h"
#include "framework/core/typinfo.h"

#include <objbase.h>

#include <algorithm>

// Set by the first TApplication built and cleared when that application is destroyed; null before
// then.
TApplication *Application = nullptr;
TScreen *Screen = nullptr;

namespace {

bool ShiftDown(int key) {
  // GetKeyState sets the high bit, making the SHORT negative, while the key is held down.
  return GetKeyState(key) < 0;
}

// Passed through the LPARAM of EnumThreadWindows to collect windows.
struct ThreadWindows {
  HWND except;
  std::vector<HWND> windows;
};

// Returns TRUE so the enumeration visits every window.
BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM data) {
  auto *list = reinterpret_cast<ThreadWindows *>(data);
  if (window != list->except && IsWindowVisible(window) && IsWindowEnabled(window))
    list->windows.push_back(window);
  return TRUE;
}

// Disables the thread's visible top-level windows other than except; answers them.
std::vector<HWND> DisableTaskWindows(HWND except) {
  // Only windows that were enabled are collected, so EnableTaskWindows later re-enables exactly
  // these and leaves windows disabled by others alone.
  ThreadWindows list{except, {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&list));
  for (HWND w : list.windows)
    EnableWindow(w, FALSE);
  return list.windows;
}

// Windows destroyed in the meantime are skipped by the IsWindow check.
void EnableTaskWindows(const std::vector<HWND> &windows) {
  for (HWND w : windows)
    if (IsWindow(w))
      EnableWindow(w, TRUE);
}

bool IsDescendantOf(const TControl *control, const TControl *ancestor) {
  // The ancestor itself counts, so a control is its own descendant.
  for (const TControl *c = control; c != nullptr; c = c->Parent())
    if (c == ancestor)
      return true;
  return false;
}

} // namespace

// Must be called from inside a catch block, because HandleException works on the exception being
// handled. Does nothing when there is no application.
void HandleWindowException() {
  if (Application != nullptr)
    Application->HandleException(Application);
}

// ================================================================== TCustomForm

TCustomForm::TCustomForm(TComponent *owner) : TWinControl(owner) {
  // A form starts hidden, 320 by 240, with its own font and a button-face colour.
  SetVisibleField(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  SetBoundsFields(0, 0, 320, 240);
  if (Screen != nullptr)
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // An exception from OnDestroy is reported and swallowed, so the destructor still finishes.
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      HandleWindowException();
    }
  }
  if (Screen != nullptr)
    Screen->RemoveForm(this);
  // The window goes while the object is still a whole form, so the messages of its
  // destruction (activation moving elsewhere) find everything in place.
  DestroyHandle();
}

// Walks up from the control itself, so a form answers itself, and a control on a form nested in
// another form answers the inner form.
TCustomForm *TControl::ParentForm() const {
  for (const TControl *c = this; c != nullptr; c = c->Parent())
    if (auto *form = dynamic_cast<const TCustomForm *>(c))
      return const_cast<TCustomForm *>(form);
  return nullptr;
}

void TCustomForm::ReadForm(const std::string &text) {
  // The class registry must be filled before the reader can create the components the text names.
  RegisterControlClasses();
  TFormReader::ReadComponent(text, this);
  // OnCreate runs only after every property and child component has been read.
  if (OnCreate)
    OnCreate(this);
}

void TCustomForm::ReadFormResource(const std::string &name) {
  // With no name given, the resource is looked up under the form's class name.
  const std::string resName = name.empty() ? ClassName() : name;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, resName.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (res == nullptr)
    throw EComponentError("no form data resource " + resName);
  HGLOBAL data = LoadResource(module, res);
  const void *bytes = data != nullptr ? LockResource(data) : nullptr;
  if (bytes == nullptr)
    throw EComponentError("cannot load the form data resource " + resName);
  // The length comes from SizeofResource rather than from a terminator, since resource data need
  // not end in NUL.
  ReadForm(std::string(static_cast<const char *>(bytes), SizeofResource(module, res)));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == borderStyle_)
    return;
  borderStyle_ = value;
  // The frame thickness depends on the border, so a pending client size is turned into a new
  // window size before the window is rebuilt with the new style.
  ApplyPendingClientSize();
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (value == borderIcons_)
    return;
  borderIcons_ = value;
  ApplyPendingClientSize();
  RecreateWnd();
}

void TCustomForm::SetMenu(TMainMenu *menu) {
  if (menu == menu_)
    return;
  // The old menu is detached and no longer reports its destruction to this form.
  if (menu_ != nullptr) {
    menu_->Window = nullptr;
    menu_->RemoveFreeNotification(this);
  }
  menu_ = menu;
  if (menu_ != nullptr) {
    // FreeNotification makes Notification clear menu_ if the menu is destroyed before the form.
    menu_->FreeNotification(this);
    if (HandleAllocated())
      menu_->Window = Handle();
  }
  if (HandleAllocated()) {
    // The client size is read before the bar is attached so it can be restored afterwards.
    RECT client = ClientRect();
    ::SetMenu(Handle(), menu_ != nullptr ? menu_->Handle() : nullptr);
    // The client area keeps its size; the window grows or shrinks by the bar.
    SetClientWidth(client.right);
    SetClientHeight(client.bottom);
  } else {
    // Without a window, the pending client size is converted again, now counting the new menu bar
    // or its absence.
    ApplyPendingClientSize();
  }
  Perform(CM_MENUCHANGED, 0, 0);
}

void TCustomForm::Notification(TComponent *component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == TOperation::opRemove && component == menu_) {
    if (HandleAllocated())
      ::SetMenu(Handle(), nullptr);
    menu_ = nullptr;
  }
}

// Answers true only when the menu took the message; false lets WndProc pass the message on to
// TWinControl.
bool TCustomForm::MenuMessage(TMessage &m) {
  if (menu_ == nullptr)
    return false;
  switch (m.Msg) {
  case WM_COMMAND:
    // Menu commands come with notification code 0 and no control.
    if (HIWORD(m.WParam) != 0 || m.LParam != 0 || !menu_->DispatchCommand(LOWORD(m.WParam)))
      return false;
    break;
  case WM_MEASUREITEM:
    if (!menu_->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT *>(m.LParam)))
      return false;
    break;
  case WM_DRAWITEM:
    if (!menu_->DrawItem(reinterpret_cast<DRAWITEMSTRUCT *>(m.LParam)))
      return false;
    break;
  default:
    return false;
  }
  // WM_COMMAND handlers return 0, while owner-draw messages return TRUE to say the item was
  // measured or drawn.
  m.Result = m.Msg == WM_COMMAND ? 0 : TRUE;
  return true;
}

DWORD TCustomForm::WindowStyle() const {
  // Example: a top-level bsSizeable form with biSystemMenu and biMinimize gets WS_CLIPCHILDREN |
  // WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX.
  DWORD style = WS_CLIPCHILDREN;
  if (Parent() != nullptr)
    style |= WS_CHILD | WS_CLIPSIBLINGS;
  switch (borderStyle_) {
  case TFormBorderStyle::bsNone:
    // A borderless top-level form is a popup; a borderless child form gets no extra style.
    style |= Parent() != nullptr ? 0 : WS_POPUP;
    break;
  case TFormBorderStyle::bsSingle:
  case TFormBorderStyle::bsToolWindow:
    style |= WS_CAPTION | WS_BORDER;
    break;
  case TFormBorderStyle::bsSizeable:
  case TFormBorderStyle::bsSizeToolWin:
    style |= WS_CAPTION | WS_THICKFRAME;
    break;
  case TFormBorderStyle::bsDialog:
    style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    break;
  }
  if (borderStyle_ != TFormBorderStyle::bsNone && (borderIcons_ & biSystemMenu) != 0) {
    style |= WS_SYSMENU;
    // Dialogs and tool windows have no minimise or maximise box.
    if (borderStyle_ != TFormBorderStyle::bsDialog &&
        borderStyle_ != TFormBorderStyle::bsToolWindow &&
        borderStyle_ != TFormBorderStyle::bsSizeToolWin) {
      if ((borderIcons_ & biMinimize) != 0)
        style |= WS_MINIMIZEBOX;
      if ((borderIcons_ & biMaximize) != 0)
        style |= WS_MAXIMIZEBOX;
    }
  }
  return style;
}

DWORD TCustomForm::WindowExStyle() const {
  DWORD ex = 0;
  switch (borderStyle_) {
  case TFormBorderStyle::bsDialog:
    ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    if ((borderIcons_ & biHelp) != 0)
      ex |= WS_EX_CONTEXTHELP;
    break;
  case TFormBorderStyle::bsToolWindow:
  case TFormBorderStyle::bsSizeToolWin:
    ex |= WS_EX_TOOLWINDOW;
    break;
  default:
    break;
  }
  // A task-bar button goes to the main form, or to any top-level form while there is no main form
  // yet, but never to an MDI child.
  if (Parent() == nullptr && Application != nullptr &&
      (Application->MainForm() == this || Application->MainForm() == nullptr) &&
      formStyle_ != TFormStyle::fsMDIChild)
    ex |= WS_EX_APPWINDOW;
  // Stay-on-top applies only to top-level forms.
  if (formStyle_ == TFormStyle::fsStayOnTop && Parent() == nullptr)
    ex |= WS_EX_TOPMOST;
  return ex;
}

void TCustomForm::ApplyPendingClientSize() {
  // A width or height of -1 means nothing is pending for it. Once the window exists, the sizes
  // come from the window instead.
  if (HandleAllocated() || (clientWidth_ < 0 && clientHeight_ < 0))
    return;
  // Converts the wanted client area to a window size with the current styles; the menu bar counts
  // only for a top-level form. Example: if the frame adds 8 pixels per side, a client width of 300
  // gives a window width of 316. A dimension with nothing pending keeps the current window size.
  RECT r{0, 0, std::max(clientWidth_, 0), std::max(clientHeight_, 0)};
  AdjustWindowRectEx(&r, WindowStyle(), menu_ != nullptr && Parent() == nullptr, WindowExStyle());
  SetBoundsFields(Left(), Top(), clientWidth_ >= 0 ? r.right - r.left : Width(),
                  clientHeight_ >= 0 ? r.bottom - r.top : Height());
}

void TCustomForm::SetClientWidth(int value) {
  // With a window, the real client area is resized. Before the window exists, the size is
  // remembered and converted, so Width and Height already include the frame.
  if (HandleAllocated()) {
    TWinControl::SetClientWidth(value);
    return;
  }
  clientWidth_ = value;
  ApplyPendingClientSize();
}

void TCustomForm::SetClientHeight(int value) {
  if (HandleAllocated()) {
    TWinControl::SetClientHeight(value);
    return;
  }
  clientHeight_ = value;
  ApplyPendingClientSize();
}

RECT TCustomForm::ClientRect() const {
  // Before the window exists, a pending client size is reported as the client area. A dimension
  // with nothing pending is the window size minus the frame that AdjustWindowRectEx computes.
  if (!HandleAllocated() && (clientWidth_ >= 0 || clientHeight_ >= 0)) {
    RECT r = TWinControl::ClientRect();
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WindowStyle(), menu_ != nullptr, WindowExStyle());
    r.right = clientWidth_ >= 0 ? clientWidth_ : Width() - (frame.right - frame.left);
    r.bottom = clientHeight_ >= 0 ? clientHeight_ : Height() - (frame.bottom - frame.top);
    return r;
  }
  return TWinControl::ClientRect();
}

void TCustomForm::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  // Runs first so that Width and Height below already include the frame for any pending client
  // size.
  ApplyPendingClientSize();
  p.Style = WindowStyle();
  if (!Enabled())
    p.Style |= WS_DISABLED;
  p.ExStyle = WindowExStyle();
  p.Width = Width();
  p.Height = Height();
  p.X = Left();
  p.Y = Top();
  if (Parent() != nullptr) {
    // Child forms keep their laid-out position and are created visible when Visible is set; none
    // of the top-level placement below applies to them.
    if (Visible())
      p.Style |= WS_VISIBLE;
    return;
  }
  if (formStyle_ == TFormStyle::fsMDIChild) {
    MDIChildParams(p);
    return;
  }
  p.Menu = menu_ != nullptr ? menu_->Handle() : nullptr;
  p.WndParent = nullptr;
  // Top-level forms other than the main form are owned by the main form's window, which keeps them
  // above it.
  if (Application != nullptr && Application->MainForm() != nullptr &&
      Application->MainForm() != this && Application->MainForm()->HandleAllocated())
    p.WndParent = Application->MainForm()->Handle();

  // The primary screen is the area for poScreenCenter and the fallback for the form-relative
  // positions.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const TCustomForm *relative = nullptr;
  switch (position_) {
  case TPosition::poDefault:
    p.X = p.Y = p.Width = p.Height = CW_USEDEFAULT;
    break;
  case TPosition::poDefaultPosOnly:
    p.X = p.Y = CW_USEDEFAULT;
    break;
  case TPosition::poDefaultSizeOnly:
    p.Width = p.Height = CW_USEDEFAULT;
    break;
  case TPosition::poDesktopCenter:
    // The virtual desktop spans every monitor and may start at negative coordinates.
    area = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    break;
  case TPosition::poMainFormCenter:
    relative = Application != nullptr ? Application->MainForm() : nullptr;
    break;
  case TPosition::poOwnerFormCenter:
    relative = dynamic_cast<const TCustomForm *>(Owner());
    break;
  default:
    break;
  }
  // If the relative form has no window yet, or is this form, the screen stays as the area.
  if (relative != nullptr && relative != this && relative->HandleAllocated())
    area = relative->BoundsRect();
  if (position_ == TPosition::poScreenCenter || position_ == TPosition::poDesktopCenter ||
      position_ == TPosition::poMainFormCenter || position_ == TPosition::poOwnerFormCenter) {
    // Example: a 320 by 240 form on a 1920 by 1080 screen gets X 800 and Y 420.
    p.X = area.left + (area.right - area.left - p.Width) / 2;
    p.Y = area.top + (area.bottom - area.top - p.Height) / 2;
    // Except on the virtual desktop, whose coordinates may be negative, the top-left corner is
    // kept at 0 or above even when the form is larger than the area.
    if (position_ != TPosition::poDesktopCenter) {
      p.X = std::max(p.X, 0);
      p.Y = std::max(p.Y, 0);
    }
  }
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  // The MDI client window needs the frame window to exist first.
  if (formStyle_ == TFormStyle::fsMDIForm)
    CreateMDIClient();
  FixClientSize();
}

void TCustomForm::FixClientSize() {
  // The system may lay the frame out differently from AdjustWindowRectEx (a menu bar that
  // wraps): size the window once more from what the client area really is.
  if (clientWidth_ < 0 && clientHeight_ < 0)
    return;
  RECT client;
  GetClientRect(Handle(), &client);
  // Example: a wanted client height of 200 with a measured height of 181 gives dh 19, and the
  // window grows by 19. The pending sizes are then cleared, so later size changes go through the
  // window.
  int dw = clientWidth_ >= 0 ? clientWidth_ - client.right : 0;
  int dh = clientHeight_ >= 0 ? clientHeight_ - client.bottom : 0;
  clientWidth_ = clientHeight_ = -1;
  if (dw != 0 || dh != 0)
    SetBounds(Left(), Top(), Width() + dw, Height() + dh);
}

void TCustomForm::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  if (menu_ != nullptr)
    menu_->Window = Handle();
  // Top-level forms show the program's icon (the icon resource MAINICON, when it has one) in
  // their caption and the task bar.
  if (Parent() == nullptr) {
    HINSTANCE program = GetModuleHandleA(nullptr);
    const auto load = [program](int metricX, int metricY) {
      // LR_SHARED icons are owned by the system and need no destroying; a missing MAINICON leaves
      // the window's default icon.
      return LoadImageA(program, "MAINICON", IMAGE_ICON, GetSystemMetrics(metricX),
                        GetSystemMetrics(metricY), LR_SHARED);
    };
    if (HANDLE bigIcon = load(SM_CXICON, SM_CYICON))
      SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (HANDLE smallIcon = load(SM_CXSMICON, SM_CYSMICON))
      SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  }
  // When no control has been chosen, the first one FindNextControl finds from the start becomes
  // the active control.
  if (activeControl_ == nullptr)
    activeControl_ = FindNextControl(nullptr, true, true);
}

void TCustomForm::DestroyHandleStart() {
  // The window would destroy the bar with itself; the menu keeps it.
  if (menu_ != nullptr) {
    ::SetMenu(Handle(), nullptr);
    menu_->Window = nullptr;
  }
  // Screen must not keep pointing at a form whose window is gone.
  if (Screen != nullptr && Screen->ActiveForm() == this)
    Screen->SetActiveForm(nullptr);
}

void TCustomForm::SetVisible(bool value) {
  // Child forms show and hide like any other control.
  if (Parent() != nullptr) {
    TWinControl::SetVisible(value);
    return;
  }
  // Showing again is allowed when Visible is already true but the window is not actually showing.
  if (value == Visible() && (!value || Showing()))
    return;
  SetVisibleField(value);
  if (value) {
    HWND window = Handle();
    ShowWindow(window, SW_SHOW);
    if (formStyle_ == TFormStyle::fsMDIChild)
      SendToClient(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window));
    // OnShow runs after the window is shown, and OnHide runs before it is hidden.
    if (OnShow)
      OnShow(this);
  } else if (HandleAllocated()) {
    if (OnHide)
      OnHide(this);
    ShowWindow(Handle(), SW_HIDE);
  }
  // Sent even when hiding a form that has no window, where only the flag changed.
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
}

bool TCustomForm::Showing() const {
  if (Parent() != nullptr)
    return TWinControl::Showing();
  return HandleAllocated() && IsWindowVisible(const_cast<TCustomForm *>(this)->Handle());
}

void TCustomForm::ShowForm() {
  SetVisible(true);
  SetForegroundWindow(Handle());
  BringWindowToTop(Handle());
}

TModalResult TCustomForm::ShowModal() {
  // A modal form must start hidden, enabled and not already modal.
  if (Visible() || !Enabled() || modal_)
    throw EInvalidOperation("Cannot make a visible window modal");
  if (Application == nullptr)
    throw EInvalidOperation("a modal form needs the application object");
  // While the mouse is captured, mouse input keeps going to the capturing window instead of the
  // modal form.
  if (GetCapture() != nullptr)
    ReleaseCapture();
  HWND previous = GetActiveWindow();
  HWND window = Handle();
  // The form's own window is excluded so the form stays usable.
  std::vector<HWND> disabled = DisableTaskWindows(window);
  modal_ = true;
  modalResult_ = mrNone;
  TModalResult result = mrNone;
  // On an exception, the disabled windows are re-enabled and the form is hidden before the
  // exception is rethrown. IsLive guards against a form that was destroyed during the loop.
  try {
    ShowForm();
    result = RunModalLoop();
  } catch (...) {
    modal_ = false;
    EnableTaskWindows(disabled);
    if (TObject::IsLive(this) && HandleAllocated())
      SetVisible(false);
    throw;
  }
  modal_ = false;
  // Enabled again before the form hides, so that activation returns to them.
  EnableTaskWindows(disabled);
  // Activation returns to the window that was active before, if that window still exists.
  if (previous != nullptr && IsWindow(previous))
    SetActiveWindow(previous);
  SetVisible(false);
  return result;
}

TModalResult TCustomForm::RunModalLoop() {
  for (;;) {
    // Each pass handles one message or waits for one, then checks the result that Close or other
    // code set.
    Application->HandleMessage();
    // Termination forces mrCancel, so the loop ends and the application can quit.
    if (Application->Terminated() && modalResult_ == mrNone)
      modalResult_ = mrCancel;
    if (modalResult_ == mrNone)
      continue;
    // The form may refuse or change the end of its loop, as Close does.
    if (!CloseQuery()) {
      modalResult_ = mrNone;
      continue;
    }
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
      OnClose(this, action);
    // caNone keeps the form open unless the application is terminating. Any other action ends the
    // loop with the current result, and ShowModal then hides the form.
    if (action == TCloseAction::caNone && !Application->Terminated()) {
      modalResult_ = mrNone;
      continue;
    }
    return modalResult_;
  }
}

bool TCustomForm::CloseQuery() {
  // Closing is allowed unless OnCloseQuery clears the flag.
  bool canClose = true;
  if (OnCloseQuery)
    OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only sets a result here; RunModalLoop then runs CloseQuery and OnClose.
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery())
    return;
  const bool isMain = Application != nullptr && Application->MainForm() == this;
  // An MDI child cannot usefully hide inside its main form: it goes.
  TCloseAction action =
      isMain || formStyle_ == TFormStyle::fsMDIChild ? TCloseAction::caFree : TCloseAction::caHide;
  if (OnClose)
    OnClose(this, action);
  if (action == TCloseAction::caNone)
    return;
  // Unless OnClose chose caNone, the main form ends the application whatever action was picked.
  if (isMain) {
    Application->Terminate();
    return;
  }
  switch (action) {
  case TCloseAction::caHide:
    SetVisible(false);
    break;
  case TCloseAction::caMinimize:
    ShowWindow(Handle(), SW_MINIMIZE);
    break;
  case TCloseAction::caFree:
    Release();
    break;
  default:
    break;
  }
}

// Deletion is deferred: CM_RELEASE is handled in WndProc after the current handler returns, so a
// form can free itself from its own event. released_ keeps the message from being posted twice.
void TCustomForm::Release() {
  if (released_)
    return;
  released_ = true;
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::SetActiveControl(TWinControl *control) {
  // A control whose nearest form is another form is refused, even when that form is nested in this
  // one.
  if (control != nullptr && control->ParentForm() != this)
    throw EInvalidOperation("the control is not on this form");
  FocusControl(control);
}

void TCustomForm::FocusControl(TWinControl *control) {
  if (control == nullptr) {
    activeControl_ = nullptr;
    return;
  }
  // Real focus is tried only when the form's window is visible and the control can take focus.
  if (HandleAllocated() && IsWindowVisible(Handle()) && control->CanFocus()) {
    ::SetFocus(control->Handle()); // WM_SETFOCUS records it
    if (GetFocus() == control->Handle() || control->Focused())
      return;
  }
  // When focus could not be given now, the control is recorded so that SetWindowFocus focuses it
  // when the form is activated.
  SetFocusedControl(control);
}

void TCustomForm::SetFocusedControl(TWinControl *control) {
  if (control == activeControl_)
    return;
  TWinControl *old = activeControl_;
  activeControl_ = control;
  // old may have been destroyed since it was recorded; IsLive keeps CM_EXIT from reaching a
  // destroyed object.
  if (old != nullptr && TObject::IsLive(old))
    old->Perform(CM_EXIT, 0, 0);
  if (control != nullptr)
    control->Perform(CM_ENTER, 0, 0);
  // CMFocusChanged passes this on to every control on the form.
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::ControlRemoving(TControl *control) {
  // Removing a control that is, or contains, the active control clears activeControl_, so no
  // pointer to the removed control remains.
  if (activeControl_ != nullptr && IsDescendantOf(activeControl_, control))
    activeControl_ = nullptr;
}

void TCustomForm::SetWindowFocus() {
  TWinControl *target = activeControl_;
  // Falls back to the first focusable control when the recorded one is gone or cannot take focus.
  if (target == nullptr || !TObject::IsLive(target) || !target->CanFocus())
    target = FindNextControl(nullptr, true, true);
  if (target != nullptr && target->CanFocus())
    ::SetFocus(target->Handle());
}

void TCustomForm::WndProc(TMessage &m) {
  switch (m.Msg) {
  case WM_CLOSE:
    WMClose(m);
    return;
  case WM_ACTIVATE:
    WMActivate(m);
    return;
  case WM_SETFOCUS:
    WMSetFocus(m);
    return;
  case CM_DIALOGKEY:
    CMDialogKey(m);
    return;
  case CM_DIALOGCHAR:
    CMDialogChar(m);
    return;
  case CM_FOCUSCHANGED:
    CMFocusChanged(m);
    return;
  case CM_RELEASE:
    // The form deletes itself here; nothing may touch the object after this line.
    delete this;
    return;
  case WM_COMMAND:
  case WM_MEASUREITEM:
  case WM_DRAWITEM:
    // Menu messages that the menu declines go on to TWinControl.
    if (MenuMessage(m))
      return;
    break;
  default:
    break;
  }
  TWinControl::WndProc(m);
}

void TCustomForm::WMClose(TMessage &m) {
  // Routes the system's close request through Close, so OnCloseQuery and OnClose decide the
  // outcome; the window is not destroyed directly.
  Close();
  m.Result = 0;
}

void TCustomForm::WMActivate(TMessage &m) {
  // Default processing runs first, then the form's own handling.
  DefaultHandler(m);
  const bool activating = LOWORD(m.WParam) != WA_INACTIVE;
  active_ = activating;
  if (activating) {
    if (Screen != nullptr)
      Screen->SetActiveForm(this);
    if (HIWORD(m.WParam) == 0) // not minimised
      SetWindowFocus();
    if (OnActivate)
      OnActivate(this);
  } else if (OnDeactivate) {
    OnDeactivate(this);
  }
  m.Result = 0;
}

void TCustomForm::WMSetFocus(TMessage &m) {
  DefaultHandler(m);
  SetWindowFocus();
}

void TCustomForm::CMDialogKey(TMessage &m) {
  // Tab with Ctrl or Alt held is left to the base class, and Shift+Tab moves backwards. A result
  // of 1 marks the key as used.
  const bool modifiers = ShiftDown(VK_CONTROL) || ShiftDown(VK_MENU);
  if (m.WParam == VK_TAB && !modifiers) {
    SelectNext(activeControl_, !ShiftDown(VK_SHIFT), true);
    m.Result = 1;
    return;
  }
  TWinControl::CMDialogKey(m);
}

void TCustomForm::CMDialogChar(TMessage &m) {
  TWinControl::CMDialogChar(m);
}

void TCustomForm::CMFocusChanged(TMessage &m) {
  // Every control hears which one has the focus now (buttons move the default frame).
  std::vector<TWinControl *> pending{this};
  // Walks every descendant depth-first with an explicit stack, so nested containers of any depth
  // are reached.
  while (!pending.empty()) {
    TWinControl *parent = pending.back();
    pending.pop_back();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl *c = parent->Controls(i);
      c->Perform(CM_FOCUSCHANGED, m.WParam, m.LParam);
      if (auto *wc = dynamic_cast<TWinControl *>(c))
        pending.push_back(wc);
    }
  }
  m.Result = 0;
}

// ================================================================== TScreen

TScreen::TScreen(TComponent *owner) : TComponent(owner), menuFont_(std::make_unique<TFont>()) {
  // The menu font comes from the system's non-client metrics; if the query fails, the font stays
  // as constructed.
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    menuFont_->AssignLogFont(metrics.lfMenuFont);
  // Only the first screen built becomes the global Screen.
  if (Screen == nullptr)
    Screen = this;
}

TScreen::~TScreen() {
  if (Screen == this)
    Screen = nullptr;
}

TCustomForm *TScreen::Forms(int index) const {
  // Throws EComponentError for any index outside 0 to FormCount - 1.
  if (index < 0 || index >= FormCount())
    throw EComponentError("form index out of range (" + std::to_string(index) + ")");
  return forms_[static_cast<size_t>(index)];
}

void TScreen::AddForm(TCustomForm *form) {
  // Adding the same form twice keeps a single entry.
  if (std::find(forms_.begin(), forms_.end(), form) == forms_.end())
    forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm *form) {
  // Also clears the active form if it was this one.
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (activeForm_ == form)
    activeForm_ = nullptr;
}

void TScreen::SetActiveForm(TCustomForm *form) {
  activeForm_ = form;
}

// ================================================================== TApplication

TApplication::TApplication(TComponent *owner) : TComponent(owner) {
  // Registering the control classes here lets forms be read from text as soon as an application
  // exists.
  RegisterControlClasses();
  if (Application == nullptr)
    Application = this;
  if (Screen == nullptr)
    new TScreen(this);
}

TApplication::~TApplication() {
  // Forms first: they may hold COM objects, and they must not outlive the screen.
  mainForm_ = nullptr;
  // Deleting a form can remove other components with it, so the index is checked against the
  // current count before each use.
  for (int i = ComponentCount() - 1; i >= 0; --i)
    if (i < ComponentCount() && dynamic_cast<TCustomForm *>(Components(i)) != nullptr)
      delete Components(i);
  DestroyComponents();
  if (Application == this)
    Application = nullptr;
  // CoInitialize success includes S_FALSE, which also needs a matching CoUninitialize.
  if (comInitialized_)
    CoUninitialize();
}

void TApplication::Initialize() {
  // Calling Initialize again does nothing once COM has been initialised.
  if (comInitialized_)
    return;
  HRESULT hr = CoInitialize(nullptr);
  comInitialized_ = SUCCEEDED(hr);
}

HWND TApplication::Handle() const {
  // Null until the main form has a window.
  return mainForm_ != nullptr && mainForm_->HandleAllocated() ? mainForm_->Handle() : nullptr;
}

void TApplication::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Losing the main form ends the application.
  if (operation == TOperation::opRemove && component == mainForm_) {
    mainForm_ = nullptr;
    Terminate();
  }
}

void TApplication::Run() {
  if (mainForm_ != nullptr)
    mainForm_->ShowForm();
  // terminated_ is set only when ProcessMessage takes WM_QUIT from the queue.
  while (!terminated_)
    HandleMessage();
}

void TApplication::Terminate() {
  // Terminated stays false until ProcessMessage takes the WM_QUIT posted here.
  if (!terminated_)
    PostQuitMessage(0);
}

bool TApplication::IsKeyMsg(MSG &msg) {
  switch (msg.message) {
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_CHAR:
  case WM_SYSCHAR:
    break;
  default:
    return false;
  }
  // Key messages are first offered to the framework control owning the target window, as CN_BASE
  // plus the message number. A non-zero answer consumes the message, so it is neither translated
  // nor dispatched.
  TWinControl *control = TWinControl::FindControl(msg.hwnd);
  return control != nullptr && control->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

bool TApplication::ProcessMessage() {
  MSG msg;
  // Answers false only when the queue is empty.
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  bool handled = false;
  try {
    handled = IsKeyMsg(msg) || IsMDIMsg(msg);
  } catch (...) {
    HandleException(this);
    handled = true;
  }
  if (!handled) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::HandleMessage() {
  // Waiting when the queue is empty keeps the loop from spinning.
  if (!ProcessMessage())
    WaitMessage();
}

void TApplication::HandleException(TObject *sender) {
  // Works only inside a catch block; with no exception in flight it returns at once.
  if (!std::current_exception())
    return;
  try {
    // Rethrowing the current exception lets its type be tested.
    throw;
  } catch (const Exception &e) {
    if (OnException)
      OnException(sender, e);
    else
      ShowException(e);
  } catch (...) {
    // Exceptions not derived from Exception are reported with an empty message.
    Exception empty("");
    if (OnException)
      OnException(sender, empty);
    else
      ShowException(empty);
  }
}

void TApplication::ShowException(const Exception &e) {
  MessageBox(e.Message(), title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string &text, const std::string &caption, UINT flags) {
  // The active window owns the box, or the main form's window when no window is active.
  HWND owner = GetActiveWindow();
  if (owner == nullptr)
    owner = Handle();
  return ::MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

// ================================================================== registration

void RegisterForms() {
  static const TEnumInfo borderInfo{
      "TFormBorderStyle",
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
  static const TEnumInfo iconsInfo{"TBorderIcon",
                                   {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
  static const TEnumInfo formStyleInfo{"TFormStyle",
                                       {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
  static const TEnumInfo positionInfo{"TPosition",
                                      {"poDesigned", "poDefault", "poDefaultPosOnly",
                                       "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                       "poMainFormCenter", "poOwnerFormCenter"}};
  using F = TCustomForm;
  // TForm publishes nothing beyond TCustomForm. PixelsPerInch, TextHeight, Scaled and
  // OldCreateOrder are bound straight to fields with no setter, so reading them only stores the
  // values.
  RegisterPublishedClass<TCustomForm, TWinControl>(
      "TCustomForm",
      {
          Published::Enumeration("BorderStyle", borderInfo, &F::BorderStyle, &F::SetBorderStyle),
          Published::Set("BorderIcons", iconsInfo, &F::BorderIcons, &F::SetBorderIcons),
          Published::Enumeration("Position", positionInfo, &F::Position, &F::SetPosition),
          Published::Enumeration("FormStyle", formStyleInfo, &F::FormStyle, &F::SetFormStyle),
          Published::Integer("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth),
          Published::Integer("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight),
          Published::Boolean("AutoScroll", &F::AutoScroll, &F::SetAutoScroll),
          Published::Object("Menu", &F::Menu, &F::SetMenu),
          Published::Integer("PixelsPerInch", &F::pixelsPerInch_),
          Published::Integer("TextHeight", &F::textHeight_),
          Published::Boolean("Scaled", &F::scaled_),
          Published::Boolean("OldCreateOrder", &F::oldCreateOrder_),
          Published::Event("OnCreate", &F::OnCreate),
          Published::Event("OnDestroy", &F::OnDestroy),
          Published::Event("OnShow", &F::OnShow),
          Published::Event("OnHide", &F::OnHide),
          Published::Event("OnActivate", &F::OnActivate),
          Published::Event("OnDeactivate", &F::OnDeactivate),
          Published::Event("OnClose", &F::OnClose),
          Published::Event("OnCloseQuery", &F::OnCloseQuery),
      });
  RegisterPublishedClass<TForm, TCustomForm>("TForm", {});
}
