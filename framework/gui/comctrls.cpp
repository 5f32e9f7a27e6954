// Up-down buttons and date-time pickers.
#include "framework/gui/comctrls.h"

#include "framework/core/typinfo.h"
#include "framework/gui/imglist.h"
#include "framework/gui/menus.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The classes of the common controls exist once their library has been asked for them.
void InitClasses(DWORD classes) {
  // INITCOMMONCONTROLSEX takes its own size as its first member. `classes` is a set of ICC_ flags,
  // so each caller asks only for its own family, such as ICC_UPDOWN_CLASS. Calling this again for
  // every window creation does no harm.
  INITCOMMONCONTROLSEX init{sizeof(init), classes};
  InitCommonControlsEx(&init);
}

// A canvas on the DC of one paint, let go when the scope ends.
struct CanvasOnPaint {
  // The guard borrows the canvas and does not own it, so it must not outlive either the canvas or
  // the paint it serves.
  TCanvas &canvas;
  // Binds the canvas to the paint's DC so that handlers draw straight into it. The DC belongs to
  // the paint and is never released here.
  CanvasOnPaint(TCanvas &c, HDC dc) : canvas(c) { canvas.SetHandle(dc); }
  // Detaching when the scope ends, including when a handler throws, keeps the canvas from holding
  // a DC that is invalid once the paint is over.
  ~CanvasOnPaint() { canvas.SetHandle(nullptr); }
  // Copying is forbidden so that exactly one guard detaches the canvas.
  CanvasOnPaint(const CanvasOnPaint &) = delete;
  CanvasOnPaint &operator=(const CanvasOnPaint &) = delete;
};

} // namespace

// ================================================================== TUpDown

TUpDown::TUpDown(TComponent *owner) : TWinControl(owner) {
  SetBoundsFields(0, 0, 17, 25);
}

void TUpDown::CreateParams(TCreateParams &p) {
  // The up-down class is registered before any window is built from these parameters, so
  // UPDOWN_CLASSA is known when the handle is created.
  InitClasses(ICC_UPDOWN_CLASS);
  TWinControl::CreateParams(p);
  p.SystemClassName = UPDOWN_CLASSA;
  // UDS_SETBUDDYINT makes the control write its position as text into the buddy window.
  // UDS_ARROWKEYS lets the arrow keys step the value while the control has focus.
  p.Style |= UDS_SETBUDDYINT | UDS_ARROWKEYS;
  // Orientation is a creation style, so changing it later needs a new window (see SetOrientation).
  if (orientation_ == TUDOrientation::udHorizontal)
    p.Style |= UDS_HORZ;
}

void TUpDown::CreateHandleDone() {
  // The base sets up the window first, so Handle() is valid for the messages below.
  TWinControl::CreateHandleDone();
  // The buddy first: setting the position writes it into the buddy's text.
  if (associate_ != nullptr)
    SendMessageA(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
  // UDM_SETRANGE32 takes min in wParam and max in lParam. The range goes in before the position,
  // so the position restored from position_ lands in the range the window now holds.
  SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SendMessageA(Handle(), UDM_SETPOS32, 0, position_);
}

void TUpDown::SetMin(int value) {
  // The pair is stored as given, even when min exceeds max. Both ends are resent because the
  // message sets the whole range. Without a window only the field changes, and CreateHandleDone
  // sends it later.
  min_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

void TUpDown::SetMax(int value) {
  max_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

int TUpDown::Position() {
  // The user can change the value with the arrows, so the live value is fetched and cached. A
  // later CreateHandleDone then restores it after a recreation. Without a window the cached field
  // is returned.
  if (HandleAllocated())
    position_ = static_cast<int>(SendMessageA(Handle(), UDM_GETPOS32, 0, 0));
  return position_;
}

void TUpDown::SetPosition(int value) {
  // Clamped between the smaller and larger of min_ and max_, so a reversed range still works. With
  // min_=10 and max_=0, SetPosition(15) stores 10 and SetPosition(-3) stores 0.
  position_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (HandleAllocated())
    SendMessageA(Handle(), UDM_SETPOS32, 0, position_);
}

void TUpDown::SetOrientation(TUDOrientation value) {
  // An unchanged value returns early so the window is not rebuilt for nothing.
  if (value == orientation_)
    return;
  orientation_ = value;
  // The window is rebuilt with or without UDS_HORZ. CreateHandleDone then re-attaches the buddy
  // and resends range and position from the fields.
  RecreateWnd();
}

void TUpDown::SetAssociate(TWinControl *value) {
  // The buddy is kept so CreateHandleDone can attach it again after recreation. Passing null
  // detaches it.
  associate_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), UDM_SETBUDDY,
                 reinterpret_cast<WPARAM>(value != nullptr ? value->Handle() : nullptr), 0);
}

void TUpDown::WndProc(TMessage &m) {
  if (m.Msg == CN_NOTIFY) {
    // LParam of every notification points to a structure that begins with an NMHDR.
    const auto *header = reinterpret_cast<const NMHDR *>(m.LParam);
    // UDN_DELTAPOS comes before the position moves. OnChanging is only told about it, and the
    // result of 0 below lets the change go ahead.
    if (header->code == UDN_DELTAPOS && OnChanging)
      OnChanging(this);
    m.Result = 0;
    return;
  }
  if (m.Msg == CN_VSCROLL || m.Msg == CN_HSCROLL) {
    // Reflected scroll messages arrive after the position has moved; this call only refreshes the
    // cached position_ from the window.
    Position();
    m.Result = 0;
    return;
  }
  TWinControl::WndProc(m);
}

// ================================================================== TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent *owner) : TWinControl(owner) {
  SetBoundsFields(0, 0, 186, 21);
  SetTabStop(true);
  // The picker's background defaults to the window colour.
  SetColor(clWindow);
}

void TDateTimePicker::CreateParams(TCreateParams &p) {
  // ICC_DATE_CLASSES registers the picker class before the window is made from these parameters.
  InitClasses(ICC_DATE_CLASSES);
  TWinControl::CreateParams(p);
  p.SystemClassName = DATETIMEPICK_CLASSA;
  // A time picker gets DTS_TIMEFORMAT and ignores dateMode_. DTS_UPDOWN is added only for dates in
  // up-down mode; other dates keep the drop-down calendar.
  if (kind_ == TDateTimeKind::dtkTime)
    p.Style |= DTS_TIMEFORMAT;
  else if (dateMode_ == TDTDateMode::dmUpDown)
    p.Style |= DTS_UPDOWN;
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
  // Kind and date mode are both creation styles. A real change recreates the window, and an
  // unchanged value does nothing.
  if (value == kind_)
    return;
  kind_ = value;
  RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode value) {
  if (value == dateMode_)
    return;
  dateMode_ = value;
  RecreateWnd();
}

SYSTEMTIME TDateTimePicker::DateTime() {
  // The struct starts zeroed, so any field the message leaves unwritten reads as 0. The value is
  // read from the window each time and never cached.
  SYSTEMTIME t{};
  SendMessageA(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  return t;
}

void TDateTimePicker::SetDateTime(const SYSTEMTIME &value) {
  // GDT_VALID marks the value as a real date and time rather than "no date". The struct is only
  // read during the call.
  SendMessageA(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

bool TDateTimePicker::DroppedDown() {
  // Without a window there is no calendar to show.
  if (!HandleAllocated())
    return false;
  // Some systems keep the calendar window while it is closed: it is down when it shows.
  auto calendar = reinterpret_cast<HWND>(SendMessageA(Handle(), DTM_GETMONTHCAL, 0, 0));
  return calendar != nullptr && IsWindowVisible(calendar);
}

void TDateTimePicker::WndProc(TMessage &m) {
  // DTN_DATETIMECHANGE is sent whenever the value changes, and OnChange receives the picker as its
  // sender.
  if (m.Msg == CN_NOTIFY) {
    const auto *header = reinterpret_cast<const NMHDR *>(m.LParam);
    if (header->code == DTN_DATETIMECHANGE && OnChange)
      OnChange(this);
    m.Result = 0;
    return;
  }
  TWinControl::WndProc(m);
}

// ================================================================== TToolButton

TToolButton::TToolButton(TComponent *owner) : TComponent(owner) {}

TToolButton::~TToolButton() {
  // Buttons are not owned by the bar, so a dying button unlinks itself. RemoveButton also rebuilds
  // the bar's window, so the button vanishes from it.
  if (toolBar_ != nullptr)
    toolBar_->RemoveButton(this);
}

int TToolButton::Index() const {
  // The place in buttons_ is also the button's index in the window, because RebuildButtons adds
  // the buttons in list order. Returns -1 when the button has no bar.
  if (toolBar_ == nullptr)
    return -1;
  const auto &all = toolBar_->buttons_;
  return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

RECT TToolButton::BoundsRect() const {
  // TB_GETITEMRECT fills r in the bar's client coordinates. Without a bar or a bar window the rect
  // stays all zero.
  RECT r{0, 0, 0, 0};
  if (toolBar_ != nullptr && toolBar_->HandleAllocated())
    SendMessageA(toolBar_->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(Index()),
                 reinterpret_cast<LPARAM>(&r));
  return r;
}

void TToolButton::Click() {
  // Only the handler runs here. The Enabled check is made by the caller, TToolBar::WndProc.
  if (OnClick)
    OnClick(this);
}

void TToolButton::SetParentComponent(TComponent *parent) {
  // Given a tool bar as parent, the button joins that bar's list instead of the generic parent.
  // Any other parent goes to the base class.
  if (auto *bar = dynamic_cast<TToolBar *>(parent))
    bar->AddButton(this);
  else
    TComponent::SetParentComponent(parent);
}

TComponent *TToolButton::GetParentComponent() const {
  // The bar is reported as parent while the button is linked, matching what SetParentComponent
  // accepts.
  return toolBar_ != nullptr ? toolBar_ : TComponent::GetParentComponent();
}

// ================================================================== TToolBar

TToolBar::TToolBar(TComponent *owner) : TWinControl(owner) {
  SetBoundsFields(0, 0, 150, 29);
}

TToolBar::~TToolBar() {
  // The bar does not own its buttons. Clearing their back pointers keeps their destructors from
  // calling RemoveButton on a bar that is gone.
  for (TToolButton *button : buttons_)
    button->toolBar_ = nullptr;
}

void TToolBar::CreateParams(TCreateParams &p) {
  InitClasses(ICC_BAR_CLASSES);
  TWinControl::CreateParams(p);
  p.SystemClassName = TOOLBARCLASSNAMEA;
  // Placed by its bounds like any control; the form, not the tool bar, decides where it goes.
  p.Style |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_TOOLTIPS;
  if (flat_)
    p.Style |= TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
}

void TToolBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // TB_BUTTONSTRUCTSIZE must reach the bar before any button is added, so it precedes
  // RebuildButtons.
  SendMessageA(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  RebuildButtons();
}

void TToolBar::SetFlat(bool value) {
  if (value == flat_)
    return;
  flat_ = value;
  // The flat styles are creation styles; RecreateWnd builds the window anew and CreateHandleDone
  // re-adds the buttons.
  RecreateWnd();
}

TToolButton *TToolBar::Buttons(int index) const {
  // Out-of-range indices throw EComponentError instead of reading past the vector.
  if (index < 0 || index >= ButtonCount())
    throw EComponentError("tool button index out of range");
  return buttons_[static_cast<size_t>(index)];
}

void TToolBar::AddButton(TToolButton *button) {
  // Null, and a button already on this bar, are ignored, so adding twice leaves one entry. A
  // button on another bar is removed there first, so each button sits on one bar at most.
  if (button == nullptr || button->toolBar_ == this)
    return;
  if (button->toolBar_ != nullptr)
    button->toolBar_->RemoveButton(button);
  button->toolBar_ = this;
  // Command ids come from a counter that only grows, so no id is reused within one bar. Three adds
  // give 1, 2 and 3; removing and re-adding the second gives it 4.
  button->command_ = ++nextCommand_;
  buttons_.push_back(button);
  // Each change rebuilds the whole window from the list.
  RebuildButtons();
}

void TToolBar::RemoveButton(TToolButton *button) {
  // Every occurrence is removed. command_ 0 then marks a button with no id, since ids start at 1.
  buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
  button->toolBar_ = nullptr;
  button->command_ = 0;
  RebuildButtons();
}

TToolButton *TToolBar::FindButton(UINT command) const {
  // A linear search by command id. Ids of no current button, for example from a late notification,
  // give null.
  for (TToolButton *button : buttons_)
    if (button->command_ == command)
      return button;
  return nullptr;
}

void TToolBar::RebuildButtons() {
  // Without a window there is nothing to rebuild; CreateHandleDone calls this again once the
  // window exists.
  if (!HandleAllocated())
    return;
  HWND bar = Handle();
  // TB_DELETEBUTTON returns nonzero while it deleted a button at index 0, so the loop empties the
  // bar before the list is re-added.
  while (SendMessageA(bar, TB_DELETEBUTTON, 0, 0) != 0) {
  }
  // The image list is resent on each rebuild so a changed Images takes effect. A null Images
  // clears it.
  SendMessageA(bar, TB_SETIMAGELIST, 0,
               reinterpret_cast<LPARAM>(Images != nullptr ? Images->Handle() : nullptr));
  for (TToolButton *button : buttons_) {
    TBBUTTON b{};
    // Separators take a fixed value in iBitmap instead of an image index.
    b.iBitmap = button->Style == TToolButtonStyle::tbsSeparator ? 6 : button->ImageIndex;
    b.idCommand = static_cast<int>(button->command_);
    // Enabled and Down become the window state. For check buttons WndProc reads the checked state
    // back into Down.
    b.fsState = static_cast<BYTE>((button->Enabled ? TBSTATE_ENABLED : 0) |
                                  (button->Down ? TBSTATE_CHECKED : 0));
    switch (button->Style) {
    case TToolButtonStyle::tbsCheck:
      b.fsStyle = BTNS_CHECK;
      break;
    case TToolButtonStyle::tbsDropDown:
      b.fsStyle = BTNS_DROPDOWN;
      break;
    case TToolButtonStyle::tbsSeparator:
      b.fsStyle = BTNS_SEP;
      break;
    default:
      b.fsStyle = BTNS_BUTTON;
    }
    // -1 means the button has no text; otherwise iString carries a pointer to the caption.
    b.iString = button->Caption.empty() ? -1 : reinterpret_cast<INT_PTR>(button->Caption.c_str());
    // Buttons are added one at a time in list order, which keeps window indices equal to positions
    // in buttons_.
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
  }
}

void TToolBar::WndProc(TMessage &m) {
  if (m.Msg == CN_COMMAND) {
    // The low word of WParam is the command id that AddButton gave the button. Unknown ids fall
    // through to the base handler.
    if (TToolButton *button = FindButton(LOWORD(m.WParam))) {
      if (button->Style == TToolButtonStyle::tbsCheck)
        button->Down = SendMessageA(Handle(), TB_ISBUTTONCHECKED, button->command_, 0) != 0;
      // A disabled button's OnClick is skipped, but the command still counts as handled.
      if (button->Enabled)
        button->Click();
      m.Result = 0;
      return;
    }
  } else if (m.Msg == CN_NOTIFY) {
    auto *header = reinterpret_cast<NMHDR *>(m.LParam);
    if (header->code == NM_CUSTOMDRAW) {
      // For a tool bar, the LParam of NM_CUSTOMDRAW points to an NMTBCUSTOMDRAW. Its result tells
      // the control how to go on drawing.
      m.Result = CustomDraw(*reinterpret_cast<NMTBCUSTOMDRAW *>(m.LParam));
      return;
    }
  }
  TWinControl::WndProc(m);
}

LRESULT TToolBar::CustomDraw(NMTBCUSTOMDRAW &draw) {
  NMCUSTOMDRAW &cd = draw.nmcd;
  try {
    // At prepaint the handler may clear defaultDraw to take over the whole bar, and
    // CDRF_SKIPDEFAULT then stops the control's own painting.
    if (cd.dwDrawStage == CDDS_PREPAINT) {
      if (OnCustomDraw) {
        // The whole bar's rectangle: the paint's clipping keeps the drawing to what is due.
        CanvasOnPaint on(canvas_, cd.hdc);
        bool defaultDraw = true;
        OnCustomDraw(this, ClientRect(), defaultDraw);
        if (!defaultDraw)
          return CDRF_SKIPDEFAULT;
      }
      // Per-button notifications are requested only when a button handler exists, so
      // CDDS_ITEMPREPAINT arrives only in that case.
      return OnCustomDrawButton ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    }
    if (cd.dwDrawStage == CDDS_ITEMPREPAINT && OnCustomDrawButton) {
      // dwItemSpec carries the command id of the button being drawn.
      TToolButton *button = FindButton(static_cast<UINT>(cd.dwItemSpec));
      if (button == nullptr)
        return CDRF_DODEFAULT;
      const UINT s = cd.uItemState;
      // Each CDIS_ flag set in uItemState turns on its matching TCustomDrawState bit; a hot,
      // checked button gives cdsChecked | cdsHot.
      TCustomDrawState state = 0;
      const std::pair<UINT, TCustomDrawState> map[] = {{CDIS_SELECTED, cdsSelected},
                                                       {CDIS_GRAYED, cdsGrayed},
                                                       {CDIS_DISABLED, cdsDisabled},
                                                       {CDIS_CHECKED, cdsChecked},
                                                       {CDIS_FOCUS, cdsFocused},
                                                       {CDIS_DEFAULT, cdsDefault},
                                                       {CDIS_HOT, cdsHot},
                                                       {CDIS_MARKED, cdsMarked},
                                                       {CDIS_INDETERMINATE, cdsIndeterminate}};
      for (const auto &[flag, bit] : map)
        if ((s & flag) != 0)
          state = static_cast<TCustomDrawState>(state | bit);
      CanvasOnPaint on(canvas_, cd.hdc);
      // The canvas font starts in the colour the control would use, so the handler sees it and may
      // change it.
      canvas_.Font().SetColor(static_cast<TColor>(draw.clrText));
      // The handler may add CDRF_ flags here. It is reset for each button so one button's flags do
      // not carry over to the next.
      CustomDrawFlags = 0;
      bool defaultDraw = true;
      OnCustomDrawButton(this, button, state, defaultDraw);
      if (!defaultDraw)
        return CDRF_SKIPDEFAULT;
      // The handler's font colour is written back to clrText, so the default drawing uses it.
      draw.clrText = ColorToRGB(canvas_.Font().Color());
      // CDRF_DODEFAULT is 0, so the result is just the handler's extra flags.
      return CDRF_DODEFAULT | CustomDrawFlags;
    }
  } catch (...) {
    // A handler's failure leaves the tool bar to draw itself.
  }
  // Reached for every other drawing stage and after any handler exception.
  return CDRF_DODEFAULT;
}

// ================================================================== registration

void RegisterComCtrls() {
  // The bar, tab and cool-bar classes are registered as part of this same call.
  RegisterBarControls();
  // Function-local statics are built once and last for the program's life, however often this
  // function runs.
  static const TEnumInfo orientationInfo{"TUDOrientation", {"udVertical", "udHorizontal"}};
  static const TEnumInfo kindInfo{"TDateTimeKind", {"dtkDate", "dtkTime"}};
  static const TEnumInfo modeInfo{"TDTDateMode", {"dmComboBox", "dmUpDown"}};
  using U = TUpDown;
  // Only Min, Max and Orientation are published for TUpDown; Position and Associate are not in
  // this list.
  RegisterPublishedClass<TUpDown, TWinControl>(
      "TUpDown", {
                     Published::Integer("Min", &U::Min, &U::SetMin),
                     Published::Integer("Max", &U::Max, &U::SetMax),
                     Published::Enumeration("Orientation", orientationInfo, &U::Orientation,
                                            &U::SetOrientation),
                 });
  using D = TDateTimePicker;
  // Only the two creation styles are published; the date-time value itself is not.
  RegisterPublishedClass<TDateTimePicker, TWinControl>(
      "TDateTimePicker",
      {
          Published::Enumeration("Kind", kindInfo, &D::Kind, &D::SetKind),
          Published::Enumeration("DateMode", modeInfo, &D::DateMode, &D::SetDateMode),
      });
  static const TEnumInfo buttonStyleInfo{"TToolButtonStyle",
                                         {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator"}};
  using B = TToolButton;
  // These button properties are registered as plain fields with no setter, unlike Flat on the bar.
  // Their values reach the window at the next RebuildButtons.
  RegisterPublishedClass<TToolButton, TComponent>(
      "TToolButton", {
                         Published::String("Caption", &B::Caption),
                         Published::Integer("ImageIndex", &B::ImageIndex),
                         Published::Enumeration("Style", buttonStyleInfo, &B::Style),
                         Published::Boolean("Enabled", &B::Enabled),
                         Published::Boolean("Down", &B::Down),
                         Published::Object("DropdownMenu", &B::DropdownMenu),
                         Published::Object("MenuItem", &B::MenuItem),
                         Published::Event("OnClick", &B::OnClick),
                     });
  using T = TToolBar;
  // Images is a plain field as well, and RebuildButtons applies it.
  RegisterPublishedClass<TToolBar, TWinControl>(
      "TToolBar", {
                      Published::Object("Images", &T::Images),
                      Published::Boolean("Flat", &T::Flat, &T::SetFlat),
                      Published::Event("OnCustomDraw", &T::OnCustomDraw),
                      Published::Event("OnCustomDrawButton", &T::OnCustomDrawButton),
                  });
}

// ================================================================== bars and tabs

namespace {

template <class C> void SendIfMade(C &control, UINT msg, WPARAM w, LPARAM l) {
  // Without a window the message is dropped. The caller's field stays the source of truth and is
  // resent when the window is made.
  if (control.HandleAllocated())
    SendMessageA(control.Handle(), msg, w, l);
}

// A read-only question to a control's window; 0 when it has none.
LRESULT Ask(const TWinControl &control, UINT msg, WPARAM w = 0, LPARAM l = 0) {
  if (!control.HandleAllocated())
    return 0;
  // Handle() only answers the window that exists.
  return SendMessageA(const_cast<TWinControl &>(control).Handle(), msg, w, l);
}

} // namespace

// ------------------------------------------------------------------ TProgressBar

TProgressBar::TProgressBar(TComponent *owner) : TWinControl(owner) {
  SetBoundsFields(0, 0, 150, 17);
}

void TProgressBar::CreateParams(TCreateParams &p) {
  // The progress class is registered before the window is built from these parameters.
  InitClasses(ICC_PROGRESS_CLASS);
  TWinControl::CreateParams(p);
  p.SystemClassName = PROGRESS_CLASSA;
  if (orientation_ == TProgressBarOrientation::pbVertical)
    p.Style |= PBS_VERTICAL;
}

void TProgressBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // The range goes in before the position, so the restored position falls in the stored range.
  SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::SetMin(int value) {
  min_ = value;
  SendIfMade(*this, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

void TProgressBar::SetMax(int value) {
  max_ = value;
  SendIfMade(*this, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

int TProgressBar::Position() const {
  // Updating position_ inside a const method means it is a cache field. It is refreshed from the
  // window whenever one exists.
  if (HandleAllocated())
    position_ = static_cast<int>(Ask(*this, PBM_GETPOS));
  return position_;
}

void TProgressBar::SetPosition(int value) {
  // Clamped like TUpDown: with min_=0 and max_=100, SetPosition(150) stores 100.
  position_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  SendIfMade(*this, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::SetOrientation(TProgressBarOrientation value) {
  if (value == orientation_)
    return;
  orientation_ = value;
  // PBS_VERTICAL is a creation style, so the window is rebuilt and CreateHandleDone restores range
  // and position.
  RecreateWnd();
}

// ------------------------------------------------------------------ TTrackBar

TTrackBar::TTrackBar(TComponent *owner) : TWinControl(owner) {
  SetBoundsFields(0, 0, 150, 45);
  SetTabStop(true);
  SetParentColor(true); // the control's background is its parent's
}

void TTrackBar::CreateParams(TCreateParams &p) {
  InitClasses(ICC_BAR_CLASSES);
  TWinControl::CreateParams(p);
  p.SystemClassName = TRACKBAR_CLASSA;
  // Exactly one orientation style and one tick style are always set. tsAuto gives a tick at each
  // frequency step; anything else gives none.
  p.Style |= orientation_ == TTrackBarOrientation::trVertical ? TBS_VERT : TBS_HORZ;
  p.Style |= tickStyle_ == TTickStyle::tsAuto ? TBS_AUTOTICKS : TBS_NOTICKS;
}

void TTrackBar::SendRange() {
  if (!HandleAllocated())
    return;
  // The low end is set without redrawing and the high end with a redraw, so the control repaints
  // once with both ends in place.
  SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min_);
  SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max_);
}

void TTrackBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  SendRange();
  // Tick frequency and position are restored from the fields after each (re)creation. TRUE on
  // TBM_SETPOS redraws the thumb.
  SendMessageA(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(frequency_), 0);
  SendMessageA(Handle(), TBM_SETPOS, TRUE, position_);
}

void TTrackBar::SetMin(int value) {
  min_ = value;
  SendRange();
}

void TTrackBar::SetMax(int value) {
  max_ = value;
  SendRange();
}

int TTrackBar::Position() const {
  if (HandleAllocated())
    position_ = static_cast<int>(Ask(*this, TBM_GETPOS));
  return position_;
}

void TTrackBar::SetPosition(int value) {
  position_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  SendIfMade(*this, TBM_SETPOS, TRUE, position_);
}

void TTrackBar::SetFrequency(int value) {
  // Values below 1 become 1, so 0 or -5 gives a tick at every step.
  frequency_ = std::max(value, 1);
  SendIfMade(*this, TBM_SETTICFREQ, static_cast<WPARAM>(frequency_), 0);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
  if (value == orientation_)
    return;
  orientation_ = value;
  RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
  if (value == tickStyle_)
    return;
  tickStyle_ = value;
  RecreateWnd();
}

void TTrackBar::WndProc(TMessage &m) {
  if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) {
    // position_ is saved before Position() replaces it with the window's value. OnChange fires
    // only when the thumb really moved; a scroll at the end of the range, from 100 to 100, stays
    // silent.
    const int before = position_;
    if (Position() != before && OnChange)
      OnChange(this);
    m.Result = 0;
    return;
  }
  TWinControl::WndProc(m);
}

// ------------------------------------------------------------------ status bars

TStatusPanel::TStatusPanel(TCollection *collection) : TCollectionItem(collection) {}

void TStatusPanel::Changed() {
  // Every panel setter funnels here, and the whole bar is rebuilt for each change. A panel outside
  // a TStatusPanels updates no window.
  if (auto *panels = dynamic_cast<TStatusPanels *>(Collection()))
    panels->StatusBar()->UpdatePanels();
}

void TStatusPanel::SetText(const std::string &value) {
  text_ = value;
  Changed();
}

void TStatusPanel::SetWidth(int value) {
  // Negative widths become 0.
  width_ = std::max(value, 0);
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
  bevel_ = value;
  Changed();
}

void TStatusPanel::SetStyle(TStatusPanelStyle value) {
  style_ = value;
  Changed();
}

void TStatusPanel::SetBiDiMode(TBiDiMode value) {
  biDiMode_ = value;
  Changed();
}

void TStatusPanel::Assign(const TCollectionItem &source) {
  // Fields are copied directly and Changed() runs once, instead of once per setter. A source of
  // another type is ignored.
  if (const auto *panel = dynamic_cast<const TStatusPanel *>(&source)) {
    text_ = panel->text_;
    width_ = panel->width_;
    alignment_ = panel->alignment_;
    bevel_ = panel->bevel_;
    style_ = panel->style_;
    biDiMode_ = panel->biDiMode_;
    Changed();
  }
}

TStatusPanels::TStatusPanels(TCustomStatusBar *bar)
    : TCollection([](TCollection *c) -> TCollectionItem * { return new TStatusPanel(c); }),
      bar_(bar) {}

TCustomStatusBar::TCustomStatusBar(TComponent *owner)
    : TWinControl(owner), panels_(std::make_unique<TStatusPanels>(this)),
      canvas_(std::make_unique<TCanvas>()) {
  SetBoundsFields(0, 0, 200, 19);
  SetColor(clBtnFace);
}

TCustomStatusBar::~TCustomStatusBar() {
  // The panels go before the window; they must not ask it to change any more.
  OnDrawPanel = nullptr;
}

void TCustomStatusBar::CreateParams(TCreateParams &p) {
  InitClasses(ICC_BAR_CLASSES);
  TWinControl::CreateParams(p);
  p.SystemClassName = STATUSCLASSNAMEA;
  // CCS_BOTTOM puts the status bar at the bottom of its parent.
  p.Style |= CCS_BOTTOM;
  if (sizeGrip_)
    p.Style |= SBARS_SIZEGRIP;
}

void TCustomStatusBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  UpdatePanels();
}

void TCustomStatusBar::UpdatePanels() {
  // The null check covers calls made while panels_ does not exist. Without a window,
  // CreateHandleDone pushes the whole state later.
  if (!HandleAllocated() || panels_ == nullptr)
    return;
  HWND bar = Handle();
  const int count = panels_->Count();
  // An empty panel list falls back to simple mode, showing simpleText_.
  const bool simple = simplePanel_ || count == 0;
  SendMessageA(bar, SB_SIMPLE, simple, 0);
  if (simple) {
    SendMessageA(bar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
    return;
  }
  // SB_SETPARTS wants the right edge of each part, and -1 stretches the last part to the bar's
  // end. Widths 50, 80 and 30 give 50, 130 and -1.
  std::vector<int> rights(static_cast<size_t>(count));
  int right = 0;
  for (int i = 0; i < count; ++i) {
    right += panels_->Items(i)->Width();
    rights[static_cast<size_t>(i)] = i == count - 1 ? -1 : right;
  }
  SendMessageA(bar, SB_SETPARTS, static_cast<WPARAM>(count),
               reinterpret_cast<LPARAM>(rights.data()));
  for (int i = 0; i < count; ++i) {
    const TStatusPanel *panel = panels_->Items(i);
    // The low byte of the WPARAM is the part index, and the drawing flags are ORed on top.
    // pbLowered adds no flag, because it is the control's default border.
    WPARAM how = static_cast<WPARAM>(i);
    if (panel->Bevel() == TStatusPanelBevel::pbNone)
      how |= SBT_NOBORDERS;
    else if (panel->Bevel() == TStatusPanelBevel::pbRaised)
      how |= SBT_POPOUT;
    if (panel->Style() == TStatusPanelStyle::psOwnerDraw)
      how |= SBT_OWNERDRAW;
    // The system centres what follows one tab and right-aligns what follows two.
    const std::string text = (panel->Alignment() == TAlignment::taCenter         ? "\t"
                              : panel->Alignment() == TAlignment::taRightJustify ? "\t\t"
                                                                                 : "") +
                             panel->Text();
    // Each part's text is sent after SB_SETPARTS, since parts beyond the old count do not exist
    // before it.
    SendMessageA(bar, SB_SETTEXTA, how, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void TCustomStatusBar::SetSimplePanel(bool value) {
  simplePanel_ = value;
  UpdatePanels();
}

void TCustomStatusBar::SetSimpleText(const std::string &value) {
  simpleText_ = value;
  UpdatePanels();
}

void TCustomStatusBar::SetSizeGrip(bool value) {
  if (value == sizeGrip_)
    return;
  sizeGrip_ = value;
  RecreateWnd();
}

void TCustomStatusBar::SetBiDiMode(TBiDiMode value) {
  biDiMode_ = value;
  // The BiDi mode only triggers a repaint; nothing is sent to the window.
  Invalidate();
}

void TCustomStatusBar::WndProc(TMessage &m) {
  if (m.Msg == CN_DRAWITEM) {
    const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(m.LParam);
    // itemID is the part index. Parts with no matching panel are not drawn but still count as
    // handled.
    if (static_cast<int>(item->itemID) < panels_->Count())
      DrawPanel(item->hDC, panels_->Items(static_cast<int>(item->itemID)), item->rcItem);
    // TRUE tells the sender the item was drawn.
    m.Result = TRUE;
    return;
  }
  TWinControl::WndProc(m);
}

void TCustomStatusBar::DrawPanel(HDC dc, TStatusPanel *panel, const RECT &rect) {
  // Without a handler owner-drawn parts stay empty.
  if (!OnDrawPanel)
    return;
  canvas_->SetHandle(dc);
  // The bar's font is copied onto the canvas before each panel so every handler starts alike.
  canvas_->Font().Assign(*Font());
  try {
    OnDrawPanel(this, panel, rect);
  } catch (...) {
    // The DC is released from the canvas and the error is passed on to the caller, unlike the tool
    // bar's custom draw, which swallows handler errors.
    canvas_->SetHandle(nullptr);
    throw;
  }
  canvas_->SetHandle(nullptr);
}

// ------------------------------------------------------------------ tab controls

TCustomTabControl::TCustomTabControl(TComponent *owner) : TWinControl(owner) {
  SetBoundsFields(0, 0, 289, 193);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TCustomTabControl::CreateParams(TCreateParams &p) {
  InitClasses(ICC_TAB_CLASSES);
  TWinControl::CreateParams(p);
  p.SystemClassName = WC_TABCONTROLA;
  // WS_CLIPCHILDREN keeps the tab control's painting off its child pages.
  p.Style |= WS_CLIPCHILDREN;
  switch (tabPosition_) {
  case TTabPosition::tpTop:
    break;
  case TTabPosition::tpBottom:
    p.Style |= TCS_BOTTOM;
    break;
  case TTabPosition::tpLeft:
    // Side tabs need TCS_MULTILINE, so tpLeft and tpRight always add it, whatever multiLine_ is.
    p.Style |= TCS_VERTICAL | TCS_MULTILINE;
    break;
  case TTabPosition::tpRight:
    p.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE;
    break;
  }
  // For top and bottom tabs, multiLine_ alone decides whether rows wrap.
  if (multiLine_)
    p.Style |= TCS_MULTILINE;
  if (style_ == TTabStyle::tsButtons)
    p.Style |= TCS_BUTTONS;
  else if (style_ == TTabStyle::tsFlatButtons)
    p.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
}

void TCustomTabControl::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // The image list goes in before the tabs that index it. Tabs are loaded before the selection,
  // because TCM_SETCURSEL needs the tab to exist. Layout comes last, since the tabs decide the
  // display area.
  if (images_ != nullptr)
    SendMessageA(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_->Handle()));
  LoadTabs();
  // -1 means no selection and is not sent.
  if (tabIndex_ >= 0)
    SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(tabIndex_), 0);
  LayoutPages();
}

void TCustomTabControl::SetTabPosition(TTabPosition value) {
  if (value == tabPosition_)
    return;
  tabPosition_ = value;
  RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle value) {
  if (value == style_)
    return;
  style_ = value;
  RecreateWnd();
}

void TCustomTabControl::SetMultiLine(bool value) {
  if (value == multiLine_)
    return;
  multiLine_ = value;
  RecreateWnd();
}

void TCustomTabControl::SetImages(TImageList *value) {
  images_ = value;
  SendIfMade(*this, TCM_SETIMAGELIST, 0,
             reinterpret_cast<LPARAM>(value != nullptr ? value->Handle() : nullptr));
}

int TCustomTabControl::TabIndex() const {
  if (HandleAllocated())
    tabIndex_ = static_cast<int>(Ask(*this, TCM_GETCURSEL));
  return tabIndex_;
}

void TCustomTabControl::SetTabIndex(int value) {
  // The value is not range-checked here; it is cached and sent as it is.
  tabIndex_ = value;
  SendIfMade(*this, TCM_SETCURSEL, static_cast<WPARAM>(value), 0);
}

RECT TCustomTabControl::DisplayRect() {
  RECT r{};
  // TCM_ADJUSTRECT with FALSE shrinks the client rect to the display area below the tabs. A window
  // must exist.
  GetClientRect(Handle(), &r);
  SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

void TCustomTabControl::Change() {
  if (OnChange)
    OnChange(this);
}

void TCustomTabControl::BoundsChanged() {
  // Pages follow a change of bounds only when a window exists to measure.
  if (HandleAllocated())
    LayoutPages();
}

void TCustomTabControl::InsertTab(int index, const std::string &text, int imageIndex) {
  // Without a window no tab is inserted; LoadTabs adds it from the subclass's own list once the
  // window exists.
  if (!HandleAllocated())
    return;
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  // TCITEMA has a non-const text pointer; the tab control only reads it during the call.
  item.pszText = const_cast<char *>(text.c_str());
  item.iImage = imageIndex;
  SendMessageA(Handle(), TCM_INSERTITEMA, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
}

void TCustomTabControl::DeleteTab(int index) {
  SendIfMade(*this, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
}

void TCustomTabControl::SetTabText(int index, const std::string &text) {
  if (!HandleAllocated())
    return;
  TCITEMA item{};
  // Only the text is changed; the tab's image stays.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char *>(text.c_str());
  SendMessageA(Handle(), TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TCustomTabControl::WndProc(TMessage &m) {
  if (m.Msg == CN_NOTIFY) {
    const auto *header = reinterpret_cast<const NMHDR *>(m.LParam);
    m.Result = 0;
    // TCN_SELCHANGE comes after the selection moved. TabIndex() refreshes the cache first, so
    // Change() and its handlers see the new index.
    if (header->code == static_cast<UINT>(TCN_SELCHANGE)) {
      TabIndex();
      Change();
    }
    return;
  }
  TWinControl::WndProc(m);
  // Pages are fitted after the base handler has processed the new size.
  if (m.Msg == WM_SIZE)
    LayoutPages();
}

TTabControl::TTabControl(TComponent *owner) : TCustomTabControl(owner) {}

TTabControl::~TTabControl() = default;

int TTabControl::TabCount() const {
  return static_cast<int>(tabs_.size());
}

std::string TTabControl::Tab(int index) const {
  // at() throws std::out_of_range for a bad index.
  return tabs_.at(static_cast<size_t>(index));
}

void TTabControl::AddTab(const std::string &text) {
  tabs_.push_back(text);
  // The tab is appended in the window as well, or only to the list when there is no window yet.
  InsertTab(TabCount() - 1, text, -1);
}

void TTabControl::SetTabs(const std::vector<std::string> &texts) {
  tabs_ = texts;
  if (!HandleAllocated())
    return;
  // The window's tabs are cleared before reloading, because LoadTabs only inserts.
  SendMessageA(Handle(), TCM_DELETEALLITEMS, 0, 0);
  LoadTabs();
}

void TTabControl::LoadTabs() {
  // Called from CreateHandleDone on a fresh window, so there are no old tabs to remove.
  for (int i = 0; i < TabCount(); ++i)
    InsertTab(i, tabs_[static_cast<size_t>(i)], -1);
}

// ------------------------------------------------------------------ page controls

TTabSheet::TTabSheet(TComponent *owner) : TWinControl(owner) {
  // Sheets start hidden; ShowActivePage shows only the active one.
  SetVisible(false);
  SetColor(clBtnFace);
}

TTabSheet::~TTabSheet() {
  // IsLive guards against calling a page control that is already gone.
  if (pageControl_ != nullptr && TObject::IsLive(pageControl_))
    pageControl_->RemovePage(this);
}

void TTabSheet::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.Style |= WS_CLIPCHILDREN;
}

void TTabSheet::SetPageControl(TPageControl *value) {
  if (value == pageControl_)
    return;
  // A sheet leaves its old control first, so it sits in one control's pages_ at most.
  if (pageControl_ != nullptr)
    pageControl_->RemovePage(this);
  pageControl_ = value;
  if (value != nullptr) {
    // The sheet is parented before InsertPage, so it is a child when that lays it out.
    SetParent(value);
    value->InsertPage(this);
  }
}

void TTabSheet::SetParentComponent(TComponent *parent) {
  if (auto *pages = dynamic_cast<TPageControl *>(parent))
    SetPageControl(pages);
  else
    TWinControl::SetParentComponent(parent);
}

int TTabSheet::PageIndex() const {
  if (pageControl_ == nullptr)
    return -1;
  // A linear search through the control's pages, giving -1 when the sheet is not found.
  for (int i = 0; i < pageControl_->PageCount(); ++i)
    if (pageControl_->Pages(i) == this)
      return i;
  return -1;
}

void TTabSheet::SetImageIndex(int value) {
  imageIndex_ = value;
  // The tab's image is updated only while the control has a window; otherwise LoadTabs sends
  // imageIndex_ later.
  if (pageControl_ != nullptr && pageControl_->HandleAllocated()) {
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    item.iImage = value;
    SendMessageA(pageControl_->Handle(), TCM_SETITEMA, static_cast<WPARAM>(PageIndex()),
                 reinterpret_cast<LPARAM>(&item));
  }
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  // A caption change is passed on so the sheet's tab shows the new text.
  if (pageControl_ != nullptr)
    pageControl_->PageCaptionChanged(this);
}

TPageControl::TPageControl(TComponent *owner) : TCustomTabControl(owner) {}

TPageControl::~TPageControl() {
  // The pages are destroyed with the other children after this; they must not call back.
  for (TTabSheet *page : pages_)
    page->pageControl_ = nullptr;
  // The control keeps no link to its pages after this point.
  pages_.clear();
  activePage_ = nullptr;
}

TTabSheet *TPageControl::Pages(int index) const {
  // at() throws std::out_of_range for a bad index.
  return pages_.at(static_cast<size_t>(index));
}

int TPageControl::ActivePageIndex() const {
  return activePage_ != nullptr ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
  // An out-of-range index, -1 included, leaves no page active.
  SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

void TPageControl::SetActivePage(TTabSheet *page) {
  // A sheet of another control is ignored. Null clears the active page and the tab selection.
  if (page != nullptr && page->PageControl() != this)
    return;
  activePage_ = page;
  SetTabIndex(page != nullptr ? page->PageIndex() : -1);
  ShowActivePage();
}

void TPageControl::ShowActivePage() {
  // Layout comes first, then every other page is hidden and the active one is shown and brought to
  // the front, so only it is visible.
  LayoutPages();
  for (TTabSheet *page : pages_)
    if (page != activePage_)
      page->SetVisible(false);
  if (activePage_ != nullptr) {
    activePage_->SetVisible(true);
    activePage_->BringToFront();
  }
}

void TPageControl::InsertPage(TTabSheet *page) {
  pages_.push_back(page);
  // The new page's tab is appended with its caption and image.
  InsertTab(PageCount() - 1, page->Caption(), page->ImageIndex());
  // The first page becomes active. Later pages are only sized, and stay hidden.
  if (activePage_ == nullptr)
    SetActivePage(page);
  else
    LayoutPages();
}

void TPageControl::RemovePage(TTabSheet *page) {
  auto found = std::find(pages_.begin(), pages_.end(), page);
  // A sheet that is not here is ignored.
  if (found == pages_.end())
    return;
  const int index = static_cast<int>(found - pages_.begin());
  pages_.erase(found);
  page->pageControl_ = nullptr;
  DeleteTab(index);
  // The neighbour at the same index becomes active, or the new last page. Removing active index 2
  // of 3 activates index 1; removing the only page leaves -1 and no active page.
  if (activePage_ == page)
    SetActivePageIndex(std::min(index, PageCount() - 1));
  else
    SetTabIndex(ActivePageIndex());
}

void TPageControl::PageCaptionChanged(TTabSheet *page) {
  SetTabText(page->PageIndex(), page->Caption());
}

void TPageControl::LoadTabs() {
  for (int i = 0; i < PageCount(); ++i)
    InsertTab(i, Pages(i)->Caption(), Pages(i)->ImageIndex());
  // The selection is set after the tabs exist.
  SetTabIndex(ActivePageIndex());
}

void TPageControl::Change() {
  // Runs on TCN_SELCHANGE, so the active page follows the tab the user picked before OnChange
  // runs.
  const int index = TabIndex();
  activePage_ = index >= 0 && index < PageCount() ? Pages(index) : nullptr;
  ShowActivePage();
  TCustomTabControl::Change();
}

void TPageControl::LayoutPages() {
  if (!HandleAllocated())
    return;
  const RECT r = DisplayRect();
  // Every page gets the same display rect; only visibility tells them apart.
  for (TTabSheet *page : pages_)
    page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// ------------------------------------------------------------------ tab sets

TTabSet::TTabSet(TComponent *owner)
    : TCustomControl(owner), tabs_(std::make_unique<TStringList>()), scroller_(new TUpDown(this)) {
  SetBoundsFields(0, 0, 185, 21);
  SetColor(clBtnFace);
  // The scroller is a horizontal child of the tab set, so its WM_HSCROLL comes here. It stays
  // hidden until the tabs overflow.
  scroller_->SetOrientation(TUDOrientation::udHorizontal);
  scroller_->SetVisible(false);
  scroller_->SetParent(this);
}

TTabSet::~TTabSet() = default;

void TTabSet::SetTabIndex(int value) {
  // -1 means no tab. Out-of-range and unchanged values are ignored, and no OnChange fires from
  // here.
  if (value < -1 || value >= tabs_->Count() || value == tabIndex_)
    return;
  tabIndex_ = value;
  Invalidate();
}

void TTabSet::SetFirstIndex(int value) {
  // Clamped to a valid first tab, or 0 when there are no tabs.
  value = std::clamp(value, 0, std::max(tabs_->Count() - 1, 0));
  if (value == firstIndex_)
    return;
  firstIndex_ = value;
  Invalidate();
}

void TTabSet::SetStartMargin(int value) {
  startMargin_ = std::max(value, 0);
  Invalidate();
}

void TTabSet::SetEndMargin(int value) {
  endMargin_ = std::max(value, 0);
  Invalidate();
}

int TTabSet::TabWidth(int index) {
  // Measured with the control's font on the window's DC, so a window must exist. A constant is
  // added to the text width.
  HDC dc = GetDC(Handle());
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  const std::string text = tabs_->Get(index);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  return size.cx + 9;
}

// The layout is worked out on every call, and the scroller is kept up to date along the way. With
// margins 4+4, tabs 60, 70 and 80 wide and Width 185, the total of 218 scrolls. The limit is
// 185-4-21=160, so tabs end at 64 and 134 and the third, ending at 214, is dropped.
std::vector<RECT> TTabSet::VisibleTabs() {
  constexpr int kScrollerWidth = 21;
  std::vector<RECT> rects;
  int total = startMargin_ + endMargin_;
  for (int i = 0; i < tabs_->Count(); ++i)
    total += TabWidth(i);
  const bool scroll = total > Width();
  // The scroller is placed whenever it is needed or when it must be hidden again.
  if (scroll != scroller_->Visible() || scroll) {
    scroller_->SetBounds(Width() - kScrollerWidth, 0, kScrollerWidth, Height());
    // The scroller's range is 0 to the last tab and its position is firstIndex_, so it mirrors the
    // first shown tab.
    scroller_->SetMax(std::max(tabs_->Count() - 1, 0));
    scroller_->SetPosition(firstIndex_);
    scroller_->SetVisible(scroll);
  }
  const int limit = Width() - endMargin_ - (scroll ? kScrollerWidth : 0);
  int x = startMargin_;
  // Without scrolling, the layout starts at tab 0 whatever firstIndex_ says.
  for (int i = scroll ? firstIndex_ : 0; i < tabs_->Count(); ++i) {
    const int w = TabWidth(i);
    // A tab that would pass the limit ends the row, so no half tab is drawn.
    if (x + w > limit)
      break;
    rects.push_back({x, 0, x + w, Height()});
    x += w;
  }
  return rects;
}

void TTabSet::TabsChanged() {
  // After a list change the selection moves to the last tab, or to -1 when the list is empty.
  if (tabIndex_ >= tabs_->Count())
    tabIndex_ = tabs_->Count() - 1;
  firstIndex_ = std::clamp(firstIndex_, 0, std::max(tabs_->Count() - 1, 0));
  Invalidate();
}

void TTabSet::Paint() {
  TCanvas &c = Canvas();
  const RECT all = ClientRect();
  c.Brush().SetColor(Color());
  c.FillRect(all);
  c.Pen().SetColor(clBtnShadow);
  c.MoveTo(0, 0);
  c.LineTo(all.right, 0);
  const std::vector<RECT> rects = VisibleTabs();
  // This must match the start index VisibleTabs used, or names and rects fall out of step.
  const int first = scroller_->Visible() ? firstIndex_ : 0;
  SetBkMode(c.Handle(), TRANSPARENT);
  for (size_t i = 0; i < rects.size(); ++i) {
    const int index = first + static_cast<int>(i);
    RECT r = rects[i];
    const bool selected = index == tabIndex_;
    // Unselected tabs shrink by 2 pixels at top and bottom and move up 1, so the selected tab
    // stands taller.
    if (!selected)
      InflateRect(&r, 0, -2), OffsetRect(&r, 0, -1);
    c.Brush().SetColor(selected ? clWindow : clBtnFace);
    c.Pen().SetColor(clBtnShadow);
    c.Rectangle(r);
    RECT text = r;
    c.DrawText(tabs_->Get(index), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void TTabSet::BoundsChanged() {
  Invalidate();
}

void TTabSet::WndProc(TMessage &m) {
  switch (m.Msg) {
  case WM_HSCROLL:
    // The scroller moved: its position is the first tab shown.
    if (scroller_->HandleAllocated() && reinterpret_cast<HWND>(m.LParam) == scroller_->Handle()) {
      SetFirstIndex(scroller_->Position());
      m.Result = 0;
      return;
    }
    break;
  case WM_LBUTTONDOWN: {
    // Coordinates are cast through short so that negative positions keep their sign.
    const POINT p{static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))};
    const std::vector<RECT> rects = VisibleTabs();
    const int first = scroller_->Visible() ? firstIndex_ : 0;
    for (size_t i = 0; i < rects.size(); ++i)
      if (PtInRect(&rects[i], p) && first + static_cast<int>(i) != tabIndex_) {
        SetTabIndex(first + static_cast<int>(i));
        if (OnChange)
          OnChange(this);
      }
    break;
  }
  default:
    break;
  }
  // Every message still reaches the base handler, handled clicks included.
  TCustomControl::WndProc(m);
}

// ------------------------------------------------------------------ cool bars

TCoolBand::TCoolBand(TCollection *collection) : TCollectionItem(collection) {}

void TCoolBand::Changed() {
  // Every band setter funnels here, and the whole rebar is rebuilt for each change.
  if (auto *bands = dynamic_cast<TCoolBands *>(Collection()))
    bands->CoolBar()->UpdateBands();
}

void TCoolBand::SetControl(TWinControl *value) {
  control_ = value;
  // The control is parented to the cool bar so the rebar can host its window.
  if (auto *bands = dynamic_cast<TCoolBands *>(Collection()); bands != nullptr && value != nullptr)
    value->SetParent(bands->CoolBar());
  Changed();
}

void TCoolBand::SetText(const std::string &value) {
  text_ = value;
  Changed();
}

void TCoolBand::SetColor(TColor value) {
  color_ = value;
  Changed();
}

void TCoolBand::SetWidth(int value) {
  // Negative widths become 0.
  width_ = std::max(value, 0);
  Changed();
}

TCoolBands::TCoolBands(TCoolBar *bar)
    : TCollection([](TCollection *c) -> TCollectionItem * { return new TCoolBand(c); }), bar_(bar) {
}

TCoolBar::TCoolBar(TComponent *owner)
    : TWinControl(owner), bands_(std::make_unique<TCoolBands>(this)) {
  SetBoundsFields(0, 0, 150, 30);
  SetColor(clBtnFace);
}

TCoolBar::~TCoolBar() {
  // The bands' controls are children, destroyed after this; the bands must not touch them.
  bands_.reset();
}

void TCoolBar::CreateParams(TCreateParams &p) {
  InitClasses(ICC_COOL_CLASSES);
  TWinControl::CreateParams(p);
  p.SystemClassName = REBARCLASSNAMEA;
  // Like the tool bar, the rebar is placed by its bounds; RBS_VARHEIGHT lets rows differ in
  // height.
  p.Style |= WS_CLIPCHILDREN | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | RBS_VARHEIGHT |
             RBS_BANDBORDERS;
}

void TCoolBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  UpdateBands();
}

void TCoolBar::UpdateBands() {
  // The null check covers the time after the destructor has reset bands_.
  if (!HandleAllocated() || bands_ == nullptr)
    return;
  HWND bar = Handle();
  // Bands are deleted from the last index down, so the remaining indices stay valid while
  // deleting.
  for (auto n = SendMessageA(bar, RB_GETBANDCOUNT, 0, 0); n > 0; --n)
    SendMessageA(bar, RB_DELETEBAND, static_cast<WPARAM>(n - 1), 0);
  for (int i = 0; i < bands_->Count(); ++i) {
    TCoolBand *band = bands_->Items(i);
    REBARBANDINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_TEXT | RBBIM_SIZE;
    info.fStyle = RBBS_CHILDEDGE;
    info.clrFore = GetSysColor(COLOR_BTNTEXT);
    info.clrBack = ColorToRGB(band->Color());
    info.lpText = const_cast<char *>(band->Text().c_str());
    // cx is the band's width.
    info.cx = static_cast<UINT>(band->Width());
    if (TWinControl *control = band->Control()) {
      // The band's height follows the hosted control's height, and it may shrink to no width at
      // all.
      info.fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE;
      info.hwndChild = control->Handle();
      info.cxMinChild = 0;
      info.cyMinChild = static_cast<UINT>(control->Height());
    }
    // An index of -1 appends, so the bands keep their collection order.
    SendMessageA(bar, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
  }
}

// ------------------------------------------------------------------ registration

void RegisterBarControls() {
  static const TEnumInfo progressOrientation{"TProgressBarOrientation",
                                             {"pbHorizontal", "pbVertical"}};
  static const TEnumInfo trackOrientation{"TTrackBarOrientation", {"trHorizontal", "trVertical"}};
  static const TEnumInfo tickStyle{"TTickStyle", {"tsNone", "tsAuto"}};
  static const TEnumInfo biDiMode{
      "TBiDiMode",
      {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
  static const TEnumInfo tabPosition{"TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"}};
  static const TEnumInfo tabStyle{"TTabStyle", {"tsTabs", "tsButtons", "tsFlatButtons"}};
  static const TEnumInfo panelStyle{"TStatusPanelStyle", {"psText", "psOwnerDraw"}};
  static const TEnumInfo panelBevel{"TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"}};
  static const TEnumInfo alignment{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};

  using P = TProgressBar;
  RegisterPublishedClass<TProgressBar, TWinControl>(
      "TProgressBar", {
                          Published::Integer("Min", &P::Min, &P::SetMin),
                          Published::Integer("Max", &P::Max, &P::SetMax),
                          Published::Integer("Position", &P::Position, &P::SetPosition),
                          Published::Enumeration("Orientation", progressOrientation,
                                                 &P::Orientation, &P::SetOrientation),
                      });
  using T = TTrackBar;
  RegisterPublishedClass<TTrackBar, TWinControl>(
      "TTrackBar",
      {
          Published::Integer("Min", &T::Min, &T::SetMin),
          Published::Integer("Max", &T::Max, &T::SetMax),
          Published::Integer("Position", &T::Position, &T::SetPosition),
          Published::Integer("Frequency", &T::Frequency, &T::SetFrequency),
          Published::Enumeration("Orientation", trackOrientation, &T::Orientation,
                                 &T::SetOrientation),
          Published::Enumeration("TickStyle", tickStyle, &T::TickStyle, &T::SetTickStyle),
          Published::Event("OnChange", &T::OnChange),
      });
  using SP = TStatusPanel;
  // TStatusPanel is registered with no base class.
  RegisterPublishedClass<TStatusPanel>(
      "TStatusPanel",
      {
          Published::String("Text", &SP::Text, &SP::SetText),
          Published::Integer("Width", &SP::Width, &SP::SetWidth),
          Published::Enumeration("Alignment", alignment, &SP::Alignment, &SP::SetAlignment),
          Published::Enumeration("Bevel", panelBevel, &SP::Bevel, &SP::SetBevel),
          Published::Enumeration("Style", panelStyle, &SP::Style, &SP::SetStyle),
          Published::Enumeration("BiDiMode", biDiMode, &SP::BiDiMode, &SP::SetBiDiMode),
      });
  using S = TCustomStatusBar;
  RegisterPublishedClass<TCustomStatusBar, TWinControl>(
      "TCustomStatusBar",
      {
          Published::Boolean("SimplePanel", &S::SimplePanel, &S::SetSimplePanel),
          Published::String("SimpleText", &S::SimpleText, &S::SetSimpleText),
          Published::Boolean("SizeGrip", &S::SizeGrip, &S::SetSizeGrip),
          Published::Enumeration("BiDiMode", biDiMode, &S::BiDiMode, &S::SetBiDiMode),
          Published::Event("OnDrawPanel", &S::OnDrawPanel),
      });
  // TStatusBar adds no published properties of its own.
  RegisterPublishedClass<TStatusBar, TCustomStatusBar>("TStatusBar", {});
  using C = TCustomTabControl;
  RegisterPublishedClass<TCustomTabControl, TWinControl>(
      "TCustomTabControl",
      {
          Published::Enumeration("TabPosition", tabPosition, &C::TabPosition, &C::SetTabPosition),
          Published::Enumeration("Style", tabStyle, &C::Style, &C::SetStyle),
          Published::Boolean("MultiLine", &C::MultiLine, &C::SetMultiLine),
          Published::Integer("TabIndex", &C::TabIndex, &C::SetTabIndex),
          Published::Event("OnChange", &C::OnChange),
      });
  RegisterPublishedClass<TTabControl, TCustomTabControl>("TTabControl", {});
  // Only ActivePageIndex is published for the page control.
  RegisterPublishedClass<TPageControl, TCustomTabControl>(
      "TPageControl", {Published::Integer("ActivePageIndex", &TPageControl::ActivePageIndex,
                                          &TPageControl::SetActivePageIndex)});
  RegisterPublishedClass<TTabSheet, TWinControl>(
      "TTabSheet",
      {Published::Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex)});
  using TS = TTabSet;
  RegisterPublishedClass<TTabSet, TCustomControl>(
      "TTabSet", {
                     Published::Integer("TabIndex", &TS::TabIndex, &TS::SetTabIndex),
                     Published::Integer("FirstIndex", &TS::FirstIndex, &TS::SetFirstIndex),
                     Published::Integer("StartMargin", &TS::StartMargin, &TS::SetStartMargin),
                     Published::Integer("EndMargin", &TS::EndMargin, &TS::SetEndMargin),
                     Published::Event("OnChange", &TS::OnChange),
                 });
  using B = TCoolBand;
  RegisterPublishedClass<TCoolBand>("TCoolBand",
                                    {
                                        Published::String("Text", &B::Text, &B::SetText),
                                        Published::Integer("Color", &B::Color, &B::SetColor),
                                        Published::Integer("Width", &B::Width, &B::SetWidth),
                                    });
  // The cool bar publishes no properties of its own; its bands are registered separately as
  // TCoolBand.
  RegisterPublishedClass<TCoolBar, TWinControl>("TCoolBar", {});
}
