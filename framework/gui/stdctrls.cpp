/*
 * Wraps the standard system controls (push button, check box, radio button, group box, scroll bar,
 * single- and multi-line edit, list box and combo box) and paints a label itself. The windowed
 * controls choose their class and styles in CreateParams, push kept state into a new window in
 * CreateHandleDone, and answer the notifications reflected to them as CN_ messages in WndProc. A
 * property that changes a creation style stores the value and calls RecreateWnd. List and combo
 * box items go through WindowListStrings, which uses the window while one exists and a saved
 * TStringList otherwise; DestroyHandleStart and CreateHandleDone move items, selection and text
 * between the two.
 */
#include "framework/gui/stdctrls.h"

#include "framework/core/typinfo.h"
#include "framework/gui/forms.h"

#include <algorithm>
#include <vector>

// wingdi.h maps GetObject to GetObjectA, which would rename the string lists' member here.
#undef GetObject

namespace {

bool NoModifiers() {
  // A negative key state means the key is down, so this holds only when Ctrl, Alt and Shift are
  // all up.
  return GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0;
}

UINT AlignmentFlag(TAlignment a) {
  switch (a) {
  case TAlignment::taRightJustify:
    return DT_RIGHT;
  case TAlignment::taCenter:
    return DT_CENTER;
  default:
    // taLeftJustify and any other value give left alignment.
    return DT_LEFT;
  }
}

// The items of a list or combo box window, through its messages; while the control has no
// window, its saved list.
struct ListMessages {
  // The same operations under the list box's and the combo box's message numbers, so one adapter
  // serves both.
  UINT getCount, getTextLen, getText, getData, setData, insert, add, remove, reset, err;
};
constexpr ListMessages kListBox{
    LB_GETCOUNT,     LB_GETTEXTLEN, LB_GETTEXT,      LB_GETITEMDATA,  LB_SETITEMDATA,
    LB_INSERTSTRING, LB_ADDSTRING,  LB_DELETESTRING, LB_RESETCONTENT, static_cast<UINT>(LB_ERR)};
constexpr ListMessages kComboBox{
    CB_GETCOUNT,     CB_GETLBTEXTLEN, CB_GETLBTEXT,    CB_GETITEMDATA,  CB_SETITEMDATA,
    CB_INSERTSTRING, CB_ADDSTRING,    CB_DELETESTRING, CB_RESETCONTENT, static_cast<UINT>(CB_ERR)};

class WindowListStrings : public TStrings {
public:
  WindowListStrings(TWinControl &control, TStringList &saved, const ListMessages &msgs)
      : control_(control), saved_(saved), msgs_(msgs) {}

  // Every operation first checks for a window: with one it sends messages, without one it uses the
  // saved list.
  int Count() const override {
    if (!control_.HandleAllocated())
      return saved_.Count();
    return static_cast<int>(Send(msgs_.getCount, 0, 0));
  }
  std::string Get(int index) const override {
    if (!control_.HandleAllocated())
      return saved_.Get(index);
    CheckIndex(index, Count());
    // The length message sizes the buffer, with one extra for the terminating NUL. For "abc": 3, a
    // 4-byte buffer, 3 copied, resized to 3. Errors (negative) give an empty string.
    LRESULT n = Send(msgs_.getTextLen, static_cast<WPARAM>(index), 0);
    if (n <= 0)
      return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = Send(msgs_.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
    return s;
  }
  void Put(int index, const std::string &s) override {
    // Replacing keeps the item's object by deleting the line and inserting the new text at the
    // same index.
    TObject *object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
  }
  TObject *GetObject(int index) const override {
    if (!control_.HandleAllocated())
      return saved_.GetObject(index);
    CheckIndex(index, Count());
    // Objects are kept as the item data pointer of each line.
    return reinterpret_cast<TObject *>(Send(msgs_.getData, static_cast<WPARAM>(index), 0));
  }
  void PutObject(int index, TObject *object) override {
    if (!control_.HandleAllocated())
      return saved_.PutObject(index, object);
    CheckIndex(index, Count());
    Send(msgs_.setData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
  }
  void InsertObject(int index, const std::string &s, TObject *object) override {
    if (!control_.HandleAllocated())
      return saved_.InsertObject(index, s, object);
    // One past the end is accepted, so inserting at Count() appends.
    CheckIndex(index, Count() + 1);
    Store(Send(msgs_.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str())),
          object);
  }
  int AddObject(const std::string &s, TObject *object) override {
    if (!control_.HandleAllocated())
      return saved_.AddObject(s, object);
    // The add message puts the line in order in a sorted box.
    return Store(Send(msgs_.add, 0, reinterpret_cast<LPARAM>(s.c_str())), object);
  }
  void Delete(int index) override {
    if (!control_.HandleAllocated())
      return saved_.Delete(index);
    CheckIndex(index, Count());
    Send(msgs_.remove, static_cast<WPARAM>(index), 0);
  }
  void Clear() override {
    if (!control_.HandleAllocated())
      return saved_.Clear();
    // Removes every line.
    Send(msgs_.reset, 0, 0);
  }

private:
  LRESULT Send(UINT msg, WPARAM w, LPARAM l) const {
    return SendMessageA(control_.Handle(), msg, w, l);
  }
  int Store(LRESULT at, TObject *object) {
    // A negative index from the window means an error or no room, and nothing is added.
    if (at < 0)
      throw EStringListError("the control cannot take another item");
    // Item data is set only for a non-null object.
    if (object != nullptr)
      Send(msgs_.setData, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(object));
    return static_cast<int>(at);
  }

  TWinControl &control_;
  TStringList &saved_;
  const ListMessages &msgs_;
};

} // namespace

bool IsAccel(unsigned ch, const std::string &caption) {
  // The first real '&' decides. "&&" is a literal ampersand and is skipped, and a '&' in the last
  // place is never looked at. For 'c', "Fish && &Chips" matches; "&&x" never matches 'x'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(caption[i]);
    if (IsDBCSLeadByte(c)) { // a double-byte character holds no accelerator
      ++i;
      continue;
    }
    if (c != '&')
      continue;
    unsigned char next = static_cast<unsigned char>(caption[i + 1]);
    if (next == '&') {
      ++i;
      continue;
    }
    // An accelerator byte of 0x80 or above never matches.
    if (next >= 0x80)
      return false;
    // Only ASCII letters are folded, so 'a' matches "Save &As".
    auto upper = [](unsigned x) { return x >= 'a' && x <= 'z' ? x - ('a' - 'A') : x; };
    return upper(next) == upper(ch);
  }
  return false;
}

// ================================================================== TButtonControl

TButtonControl::TButtonControl(TComponent *owner) : TWinControl(owner) {
  // Buttons and their kin take focus by Tab and use the button face colour, not the parent's.
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TButtonControl::WndProc(TMessage &m) {
  if (m.Msg == CM_DIALOGCHAR) {
    CMDialogChar(m);
    return;
  }
  TWinControl::WndProc(m);
}

void TButtonControl::CMDialogChar(TMessage &m) {
  // An accelerator that matches is ignored while the control cannot take focus; Result 1 marks the
  // character as used.
  if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && CanFocus()) {
    AcceleratorPressed();
    m.Result = 1;
    return;
  }
  m.Result = 0;
}

// ================================================================== TButton

TButton::TButton(TComponent *owner) : TButtonControl(owner) {
  // New push buttons are 75 by 25 pixels.
  SetBoundsFields(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams &p) {
  TButtonControl::CreateParams(p);
  p.SystemClassName = "BUTTON";
  // active_, not default_, decides whether a new window looks like the default button.
  p.Style |= active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool value) {
  default_ = value;
  TCustomForm *form = ParentForm();
  // On a form that is not loading, the form's handling of CM_FOCUSCHANGED for its active control
  // decides active_; otherwise active_ follows the new value directly.
  if (form != nullptr && !IsLoading())
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
  else
    active_ = value;
  if (HandleAllocated())
    SetButtonStyle(active_);
}

void TButton::SetButtonStyle(bool active) {
  if (!HandleAllocated())
    return;
  // The low four bits hold the button type. Only plain and default push buttons are switched; any
  // other type is left alone.
  const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE) & 0x0F;
  const LONG_PTR wanted = active ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (style == wanted || (style != BS_PUSHBUTTON && style != BS_DEFPUSHBUTTON))
    return;
  // The last argument asks the button to redraw in its new style.
  SendMessageA(Handle(), BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
}

void TButton::Click() {
  // The form's modal result is set before the click handlers run.
  if (modalResult_ != mrNone)
    if (TCustomForm *form = ParentForm())
      form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

void TButton::WndProc(TMessage &m) {
  switch (m.Msg) {
  case CN_COMMAND:
    CNCommand(m);
    return;
  case CM_DIALOGKEY:
    CMDialogKey(m);
    return;
  case CM_FOCUSCHANGED:
    CMFocusChanged(m);
    return;
  default:
    break;
  }
  TButtonControl::WndProc(m);
}

void TButton::CNCommand(TMessage &m) {
  // Only clicks reach Click; other button notifications are swallowed with Result 0.
  if (HIWORD(m.WParam) == BN_CLICKED)
    Click();
  m.Result = 0;
}

void TButton::CMDialogKey(TMessage &m) {
  // Enter belongs to the button that currently looks like the default, and Escape to a cancel
  // button.
  const bool mine = (m.WParam == VK_RETURN && active_) || (m.WParam == VK_ESCAPE && cancel_);
  // With Ctrl, Alt or Shift held, the key is left to others.
  if (mine && NoModifiers() && CanFocus()) {
    Click();
    m.Result = 1;
    return;
  }
  m.Result = 0;
}

void TButton::CMFocusChanged(TMessage &m) {
  auto *focused = reinterpret_cast<TControl *>(m.LParam);
  // Focus on a live button makes only that button active. Focus anywhere else makes the default
  // button active again: with OK as default, focusing Cancel moves the look to Cancel, and
  // focusing an edit gives it back to OK.
  if (focused != nullptr && TObject::IsLive(focused) && dynamic_cast<TButton *>(focused) != nullptr)
    active_ = focused == this;
  else
    active_ = default_;
  SetButtonStyle(active_);
  m.Result = 0;
}

// ================================================================== TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent *owner) : TButtonControl(owner) {
  // New check boxes are 97 by 17 pixels.
  SetBoundsFields(0, 0, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams &p) {
  TButtonControl::CreateParams(p);
  p.SystemClassName = "BUTTON";
  // A plain three-state box does not change itself when clicked; WndProc calls Toggle instead, so
  // AllowGrayed decides the states.
  p.Style |= BS_3STATE;
  if (alignment_ == TAlignment::taLeftJustify)
    p.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateHandleDone() {
  TButtonControl::CreateHandleDone();
  // The state is passed as is, so TCheckBoxState's values must equal BST_UNCHECKED, BST_CHECKED
  // and BST_INDETERMINATE.
  SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState value) {
  if (value == state_)
    return;
  state_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(value), 0);
  // No click while form data is read, so loading a state does not run handlers.
  if (!IsLoading())
    Click();
}

void TCustomCheckBox::SetAlignment(TAlignment value) {
  if (value == alignment_)
    return;
  alignment_ = value;
  RecreateWnd();
}

void TCustomCheckBox::Toggle() {
  // Unchecked goes to checked, checked goes to grayed when AllowGrayed is set and otherwise to
  // unchecked, and grayed goes to unchecked.
  switch (state_) {
  case TCheckBoxState::cbUnchecked:
    SetState(TCheckBoxState::cbChecked);
    break;
  case TCheckBoxState::cbChecked:
    SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
    break;
  case TCheckBoxState::cbGrayed:
    SetState(TCheckBoxState::cbUnchecked);
    break;
  }
}

void TCustomCheckBox::AcceleratorPressed() {
  // Focus moves to the box before its state changes.
  SetFocus();
  Toggle();
}

void TCustomCheckBox::WndProc(TMessage &m) {
  if (m.Msg == CN_COMMAND) {
    if (HIWORD(m.WParam) == BN_CLICKED)
      Toggle();
    m.Result = 0;
    return;
  }
  TButtonControl::WndProc(m);
}

// ================================================================== TRadioButton

TRadioButton::TRadioButton(TComponent *owner) : TButtonControl(owner) {
  // New radio buttons are 113 by 17 pixels.
  SetBoundsFields(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams &p) {
  TButtonControl::CreateParams(p);
  p.SystemClassName = "BUTTON";
  // A plain radio button does not check itself; SetChecked checks it and unchecks its siblings.
  p.Style |= BS_RADIOBUTTON;
  if (alignment_ == TAlignment::taLeftJustify)
    p.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateHandleDone() {
  TButtonControl::CreateHandleDone();
  SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool value) {
  if (value == checked_)
    return;
  checked_ = value;
  // Only the checked button of a group stays a tab stop.
  SetTabStop(value);
  if (HandleAllocated())
    SendMessageA(Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  // Unchecking ends here without a click, so siblings unchecked below fire nothing.
  if (!value)
    return;
  // Every other radio button under the same parent is unchecked. Checking B among A, B and C
  // unchecks A and C, and only B's Click runs.
  if (Parent() != nullptr)
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto *other = dynamic_cast<TRadioButton *>(Parent()->Controls(i)); other != this && other)
        other->SetChecked(false);
  if (!IsLoading())
    Click();
}

void TRadioButton::SetAlignment(TAlignment value) {
  if (value == alignment_)
    return;
  alignment_ = value;
  RecreateWnd();
}

void TRadioButton::AcceleratorPressed() {
  SetFocus();
  SetChecked(true);
}

void TRadioButton::WndProc(TMessage &m) {
  if (m.Msg == CN_COMMAND) {
    if (HIWORD(m.WParam) == BN_CLICKED || HIWORD(m.WParam) == BN_DOUBLECLICKED)
      SetChecked(true);
    m.Result = 0;
    return;
  }
  TButtonControl::WndProc(m);
}

// ================================================================== TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent *owner) : TWinControl(owner) {
  // New group boxes are 185 by 105 pixels.
  SetBoundsFields(0, 0, 185, 105);
  SetColor(clBtnFace);
}

void TCustomGroupBox::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "BUTTON";
  // WS_CLIPCHILDREN keeps the group box from painting over the controls inside it.
  p.Style |= BS_GROUPBOX | WS_CLIPCHILDREN;
}

// ================================================================== TScrollBar

TScrollBar::TScrollBar(TComponent *owner) : TWinControl(owner) {
  // New scroll bars are 121 pixels long and as thick as the system's horizontal scroll bar.
  SetBoundsFields(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "SCROLLBAR";
  p.Style |= kind_ == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  UpdateInfo();
}

void TScrollBar::SetKind(TScrollBarKind value) {
  if (value == kind_)
    return;
  kind_ = value;
  if (!IsLoading())
    SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TScrollBar::SetPageSize(int value) {
  // The page cannot exceed the range max - min + 1: with min 0 and max 99 it goes up to 100, and
  // negatives become 0.
  pageSize_ = std::clamp(value, 0, std::max(0, max_ - min_ + 1));
  UpdateInfo();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // A maximum below the minimum is raised to it.
  if (max < min)
    max = min;
  min_ = min;
  max_ = max;
  // With a page the last reachable position is max - page + 1. For min 0, max 100 and page 10 that
  // is 91, so position 95 becomes 91.
  const int last = pageSize_ > 0 ? max_ - pageSize_ + 1 : max_;
  const int clamped = std::clamp(position, min_, std::max(min_, last));
  const bool changed = clamped != position_;
  position_ = clamped;
  UpdateInfo();
  // OnChange runs only for a real change and never while loading.
  if (changed && OnChange && !IsLoading())
    OnChange(this);
}

void TScrollBar::UpdateInfo() {
  if (!HandleAllocated())
    return;
  // Range, page and position go to the window in one call, which also redraws it.
  SCROLLINFO si{sizeof(si), SIF_ALL, min_, max_, static_cast<UINT>(pageSize_), position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

void TScrollBar::Scroll(WORD code) {
  switch (code) {
  case SB_LINEUP:
    // Line and page steps go through SetPosition with smallChange_ and largeChange_.
    SetPosition(position_ - smallChange_);
    break;
  case SB_LINEDOWN:
    SetPosition(position_ + smallChange_);
    break;
  case SB_PAGEUP:
    SetPosition(position_ - largeChange_);
    break;
  case SB_PAGEDOWN:
    SetPosition(position_ + largeChange_);
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    // The position is read from the scroll bar rather than from the message, whose position field
    // holds only 16 bits.
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), SB_CTL, &si);
    SetPosition(si.nTrackPos);
    break;
  }
  case SB_TOP:
    SetPosition(min_);
    break;
  case SB_BOTTOM:
    SetPosition(max_);
    break;
  default:
    break;
  }
}

void TScrollBar::WndProc(TMessage &m) {
  if (m.Msg == CN_HSCROLL || m.Msg == CN_VSCROLL) {
    // The low word of WParam is the scroll code for both directions.
    Scroll(LOWORD(m.WParam));
    m.Result = 0;
    return;
  }
  TWinControl::WndProc(m);
}

// ================================================================== TCustomEdit

TCustomEdit::TCustomEdit(TComponent *owner) : TWinControl(owner) {
  // New edits are 121 by 21 pixels on the window colour.
  SetBoundsFields(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "EDIT";
  p.Style |= ES_LEFT | ES_AUTOHSCROLL;
  if (readOnly_)
    p.Style |= ES_READONLY;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // A limit of 0 is not sent to a new window.
  if (maxLength_ > 0)
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::SetReadOnly(bool value) {
  readOnly_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), EM_SETREADONLY, value ? TRUE : FALSE, 0);
}

void TCustomEdit::SetMaxLength(int value) {
  // Negative limits become 0.
  maxLength_ = std::max(value, 0);
  if (HandleAllocated())
    SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

int TCustomEdit::SelStart() {
  // Needs a window; EM_GETSEL fills both ends of the selection.
  DWORD start = 0, end = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  // For a selection from 2 to 5 the length is 3.
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelStart(int value) {
  // Puts the caret at value with nothing selected.
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(value), value);
}

void TCustomEdit::SetSelLength(int value) {
  int start = SelStart();
  // Keeps the start and moves the end to start + value.
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + value);
}

void TCustomEdit::SelectAll() {
  // 0 to -1 selects the whole text.
  SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::WndProc(TMessage &m) {
  if (m.Msg == CN_COMMAND) {
    CNCommand(m);
    return;
  }
  TWinControl::WndProc(m);
}

void TCustomEdit::CNCommand(TMessage &m) {
  // OnChange runs for each text change the edit reports.
  if (HIWORD(m.WParam) == EN_CHANGE && OnChange)
    OnChange(this);
  m.Result = 0;
}

// ================================================================== TCustomMemo

// The lines of the memo's text, split at line breaks; a break after the last line adds none.
class TCustomMemo::MemoStrings : public TStrings {
public:
  explicit MemoStrings(TCustomMemo &memo) : memo_(memo) {}

  // Each call re-splits the window's text, so every access costs a full split, and lines hold no
  // objects.
  int Count() const override { return Split().Count(); }
  std::string Get(int index) const override { return Split().Get(index); }
  void Put(int index, const std::string &s) override {
    TStringList l = Split();
    l.Put(index, s);
    memo_.SetText(l.Text());
  }
  // Gives null for any valid index; a bad one raises.
  TObject *GetObject(int index) const override {
    CheckIndex(index, Count());
    return nullptr;
  }
  void PutObject(int index, TObject *) override { CheckIndex(index, Count()); }
  void InsertObject(int index, const std::string &s, TObject *) override {
    TStringList l = Split();
    l.Insert(index, s);
    memo_.SetText(l.Text());
  }
  int AddObject(const std::string &s, TObject *) override {
    // Without a window, or while updates are batched, the generic path is used.
    if (!memo_.HandleAllocated() || UpdateCount() > 0)
      return TStrings::AddObject(s, nullptr);
    // Appended at the end of the window's text: the caret follows, so the log scrolls.
    std::string text = memo_.Text();
    std::string piece;
    // A line break goes first only when the text does not end with one. Adding "b" to "a" appends
    // "\r\nb\r\n" and gives two lines; the call returns 1.
    if (!text.empty() && text.back() != '\n')
      piece.append("\r\n");
    piece.append(s).append("\r\n");
    HWND window = memo_.Handle();
    // Both selection ends at the text length put the caret at the end.
    SendMessageA(window, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
    SendMessageA(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
    return Count() - 1;
  }
  void Delete(int index) override {
    TStringList l = Split();
    l.Delete(index);
    memo_.SetText(l.Text());
  }
  // Clearing empties the whole text.
  void Clear() override { memo_.SetText(""); }

private:
  TStringList Split() const {
    TStringList l;
    l.SetText(memo_.Text());
    return l;
  }
  TCustomMemo &memo_;
};

TCustomMemo::TCustomMemo(TComponent *owner)
    : TCustomEdit(owner), lines_(std::make_unique<MemoStrings>(*this)) {
  // New memos are 185 by 89 pixels.
  SetBoundsFields(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams &p) {
  TCustomEdit::CreateParams(p);
  // The edit's horizontal autoscroll is dropped and added back only without word wrap; with it
  // gone, lines wrap at the edge.
  p.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  p.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (!wordWrap_)
    p.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth)
    p.Style |= WS_VSCROLL;
  if (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth)
    p.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_)
    return;
  scrollBars_ = value;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool value) {
  if (value == wordWrap_)
    return;
  wordWrap_ = value;
  RecreateWnd();
}

bool TCustomMemo::WantsSpecialKey(WPARAM key) {
  switch (key) {
  // Escape and Cancel are always left to the form.
  case VK_ESCAPE:
  case VK_CANCEL:
    return false;
  case VK_RETURN:
    return wantReturns_;
  case VK_TAB:
    return wantTabs_;
  default:
    // Any other key goes to the memo.
    return true;
  }
}

void TCustomMemo::WndProc(TMessage &m) {
  if (m.Msg == WM_GETDLGCODE) {
    // The edit's own answer comes first, and then only the tab and all-keys bits are changed.
    TCustomEdit::WndProc(m);
    m.Result = wantTabs_ ? (m.Result | DLGC_WANTTAB) : (m.Result & ~DLGC_WANTTAB);
    // Without WantReturns the memo stops claiming every key, so Enter reaches the form's default
    // button.
    if (!wantReturns_)
      m.Result &= ~DLGC_WANTALLKEYS;
    return;
  }
  TCustomEdit::WndProc(m);
}

// ================================================================== TCustomListBox

class TCustomListBox::ListStrings : public WindowListStrings {
public:
  // Binds the shared adapter to this box's saved list and the list box messages.
  ListStrings(TCustomListBox &box) : WindowListStrings(box, *box.saved_, kListBox) {}
};

TCustomListBox::TCustomListBox(TComponent *owner)
    : TWinControl(owner), saved_(std::make_unique<TStringList>()) {
  items_ = std::make_unique<ListStrings>(*this);
  SetBoundsFields(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() {
  // The window goes while the item adapter still exists.
  DestroyHandle();
}

void TCustomListBox::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "LISTBOX";
  // LBS_NOTIFY brings the selection-change and double-click notifications, and
  // LBS_NOINTEGRALHEIGHT keeps the box at exactly its set height.
  p.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  if (sorted_)
    p.Style |= LBS_SORT;
  if (multiSelect_)
    p.Style |= LBS_EXTENDEDSEL;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // The item height kept in the control is applied to each new window.
  SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, itemHeight_);
  // The saved lines are copied out and saved_ is emptied, so saved_ holds items only while there
  // is no window; the copy then goes into the window.
  TStringList pending;
  pending.Assign(*saved_);
  saved_->Clear();
  items_->Assign(pending);
  // The selection is restored after the items exist.
  if (savedIndex_ >= 0)
    SetItemIndex(savedIndex_);
}

void TCustomListBox::DestroyHandleStart() {
  // Items and selection live on in the control until the next window takes them.
  savedIndex_ = ItemIndex();
  // items_ still reads the window here, since the handle is not yet gone.
  TStringList current;
  current.Assign(*items_);
  saved_->Assign(current);
}

int TCustomListBox::ItemIndex() {
  if (!HandleAllocated())
    return savedIndex_;
  // With multiple selection the caret index, the focused line, stands for the item index.
  return static_cast<int>(
      SendMessageA(Handle(), multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int value) {
  if (!HandleAllocated()) {
    // Without a window only the index is kept; CreateHandleDone applies it.
    savedIndex_ = value;
    return;
  }
  if (multiSelect_)
    SendMessageA(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(value), FALSE);
  else
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void TCustomListBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored.
  if (value <= 0)
    return;
  itemHeight_ = value;
  if (HandleAllocated())
    SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, value);
}

void TCustomListBox::SetSorted(bool value) {
  if (value == sorted_)
    return;
  sorted_ = value;
  RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (value == multiSelect_)
    return;
  multiSelect_ = value;
  RecreateWnd();
}

void TCustomListBox::WndProc(TMessage &m) {
  if (m.Msg == CN_COMMAND) {
    CNCommand(m);
    return;
  }
  TWinControl::WndProc(m);
}

void TCustomListBox::CNCommand(TMessage &m) {
  // A selection change runs Click; a double click runs OnDblClick if one is set.
  if (HIWORD(m.WParam) == LBN_SELCHANGE)
    Click();
  else if (HIWORD(m.WParam) == LBN_DBLCLK && OnDblClick)
    OnDblClick(this);
  m.Result = 0;
}

// ================================================================== TCustomComboBox

class TCustomComboBox::ComboStrings : public WindowListStrings {
public:
  // Binds the shared adapter to this box's saved list and the combo box messages.
  ComboStrings(TCustomComboBox &box) : WindowListStrings(box, *box.saved_, kComboBox) {}
};

TCustomComboBox::TCustomComboBox(TComponent *owner)
    : TWinControl(owner), saved_(std::make_unique<TStringList>()) {
  items_ = std::make_unique<ComboStrings>(*this);
  SetBoundsFields(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() {
  // The window goes while the item adapter still exists, as for the list box.
  DestroyHandle();
}

int TCustomComboBox::DropHeight() const {
  // A simple combo shows its list inside its own height. Otherwise the list takes item height
  // times count plus 2: 16 by 8 gives 130.
  return style_ == TComboBoxStyle::csSimple ? 0 : itemHeight_ * dropDownCount_ + 2;
}

void TCustomComboBox::CreateParams(TCreateParams &p) {
  TWinControl::CreateParams(p);
  p.SystemClassName = "COMBOBOX";
  p.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
  switch (style_) {
  case TComboBoxStyle::csDropDown:
    p.Style |= CBS_DROPDOWN;
    break;
  case TComboBoxStyle::csSimple:
    p.Style |= CBS_SIMPLE;
    break;
  case TComboBoxStyle::csDropDownList:
    p.Style |= CBS_DROPDOWNLIST;
    break;
  case TComboBoxStyle::csOwnerDrawFixed:
    p.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    break;
  case TComboBoxStyle::csOwnerDrawVariable:
    p.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    break;
  }
  if (sorted_)
    p.Style |= CBS_SORT;
  // The window's height includes the drop-down list; the system keeps the edit's own height.
  p.Height = Height() + DropHeight();
  // The window starts with no text; CreateHandleDone sets it after the items.
  p.Caption.clear();
}

void TCustomComboBox::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  TStringList pending;
  pending.Assign(*saved_);
  saved_->Clear();
  items_->Assign(pending);
  // A restored selection sets the text itself; only without one is the stored text written.
  if (savedIndex_ >= 0)
    SetItemIndex(savedIndex_);
  else if (!StoredText().empty())
    SetWindowTextA(Handle(), StoredText().c_str());
}

void TCustomComboBox::DestroyHandleStart() {
  // The text is saved as well as the items and selection, so typed text survives a new window.
  savedIndex_ = ItemIndex();
  TStringList current;
  current.Assign(*items_);
  saved_->Assign(current);
  SetTextBuffer(Text());
}

void TCustomComboBox::SetBounds(int left, int top, int width, int height) {
  if (!HandleAllocated()) {
    TWinControl::SetBounds(left, top, width, height);
    return;
  }
  // The fields keep the edit's height while the window gets the drop-down too: height 21 with a
  // drop of 130 makes a 151-pixel window.
  SetBoundsFields(left, top, width, height);
  SetWindowPos(Handle(), nullptr, left, top, width, height + DropHeight(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateBounds();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  if (value == style_)
    return;
  style_ = value;
  RecreateWnd();
}

void TCustomComboBox::SetSorted(bool value) {
  if (value == sorted_)
    return;
  sorted_ = value;
  RecreateWnd();
}

int TCustomComboBox::ItemIndex() {
  if (!HandleAllocated())
    return savedIndex_;
  return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int value) {
  if (!HandleAllocated()) {
    savedIndex_ = value;
    // Without a window, an index within the saved list also becomes the stored text.
    if (value >= 0 && value < saved_->Count())
      SetTextBuffer(saved_->Get(value));
    return;
  }
  SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

bool TCustomComboBox::DroppedDown() {
  return HandleAllocated() && SendMessageA(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool value) {
  // Needs a window.
  SendMessageA(Handle(), CB_SHOWDROPDOWN, value ? TRUE : FALSE, 0);
}

bool TCustomComboBox::WantsSpecialKey(WPARAM key) {
  // Enter or Escape on an open list only closes it and is claimed, so the form's default or cancel
  // button does not fire.
  if ((key == VK_RETURN || key == VK_ESCAPE) && DroppedDown()) {
    SetDroppedDown(false);
    return true;
  }
  return TWinControl::WantsSpecialKey(key);
}

void TCustomComboBox::WndProc(TMessage &m) {
  if (m.Msg == CN_COMMAND) {
    CNCommand(m);
    return;
  }
  TWinControl::WndProc(m);
}

void TCustomComboBox::CNCommand(TMessage &m) {
  switch (HIWORD(m.WParam)) {
  case CBN_EDITCHANGE:
  // Typing and choosing from the list both run OnChange.
  case CBN_SELCHANGE:
    if (OnChange)
      OnChange(this);
    break;
  case CBN_SETFOCUS:
    // Focus taken by the combo box's inner part is reported to the form as focus on the combo box.
    if (TCustomForm *form = ParentForm())
      form->SetFocusedControl(this);
    break;
  default:
    break;
  }
  m.Result = 0;
}

// ================================================================== TLabel

TLabel::TLabel(TComponent *owner) : TGraphicControl(owner) {
  // New labels are 65 by 17 pixels in their parent's colour.
  SetBoundsFields(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  // The new size is applied at once unless the label is loading.
  AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
  if (value == transparent_)
    return;
  transparent_ = value;
  Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  layout_ = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

UINT TLabel::DrawTextFlags() const {
  // Word wrap and single line exclude each other.
  UINT flags = DT_EXPANDTABS | AlignmentFlag(alignment_);
  flags |= wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  // Without ShowAccelChar, '&' is drawn as a literal character.
  if (!showAccelChar_)
    flags |= DT_NOPREFIX;
  return flags;
}

void TLabel::AdjustBounds() {
  // Skipped while loading; Loaded calls it once the properties are in.
  if (!autoSize_ || IsLoading())
    return;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr)
    return;
  // When wrapping, the width stays and the height grows; otherwise a zero width lets DT_CALCRECT
  // report the text's natural width.
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  {
    // The label's font is selected only for this block and is put back before the DC is released.
    GdiSelection font(dc, Font()->Handle());
    // An empty label keeps the height of a line.
    const std::string caption = Caption();
    const char *text = caption.empty() ? " " : caption.c_str();
    const int length = caption.empty() ? 1 : static_cast<int>(caption.size());
    ::DrawTextA(dc, text, length, &r, DrawTextFlags() | DT_CALCRECT);
  }
  ReleaseDC(nullptr, dc);
  int left = Left();
  // The aligned edge stays put: right-justified with left 100, width 65 and text 40 gives left 125
  // and width 40; centred gives left 112.
  if (alignment_ == TAlignment::taRightJustify)
    left += Width() - r.right;
  else if (alignment_ == TAlignment::taCenter)
    left += (Width() - r.right) / 2;
  SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::Paint() {
  TCanvas &c = Canvas();
  RECT r = ClientRect();
  // A transparent label leaves what is behind it.
  if (!transparent_) {
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(r);
  }
  c.Brush().SetStyle(TBrushStyle::bsClear);
  const std::string text = Caption();
  UINT flags = DrawTextFlags();
  // For a centred layout in a 17-pixel rectangle with 13-pixel text the offset is 4 and the text
  // moves down 2; a bottom layout moves it down 4.
  if (layout_ != TTextLayout::tlTop) {
    RECT calc = r;
    c.DrawText(text, calc, flags | DT_CALCRECT);
    int offset = r.bottom - calc.bottom;
    r.top += layout_ == TTextLayout::tlBottom ? offset : offset / 2;
  }
  // Disabled text is embossed: a highlight copy one pixel down and right, then the main text in
  // the shadow colour.
  if (!Enabled()) {
    RECT shifted = r;
    OffsetRect(&shifted, 1, 1);
    c.Font().SetColor(clBtnHighlight);
    c.DrawText(text, shifted, flags);
    c.Font().SetColor(clBtnShadow);
  }
  c.DrawText(text, r, flags);
}

// ================================================================== registration

namespace {

const TEnumInfo &AlignmentInfo() {
  // Its names follow TAlignment's values, and it is shared by check box, radio button and label.
  static const TEnumInfo info{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
  return info;
}

} // namespace

void RegisterStdControls() {
  // Static, so each set of enumeration names is built once and the same object is returned on each
  // call.
  static const TEnumInfo layoutInfo{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
  static const TEnumInfo scrollInfo{"TScrollStyle",
                                    {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
  static const TEnumInfo stateInfo{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
  static const TEnumInfo comboInfo{
      "TComboBoxStyle",
      {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};

  RegisterPublishedClass<TButtonControl, TWinControl>("TButtonControl", {});
  using B = TButton;
  RegisterPublishedClass<TButton, TButtonControl>(
      "TButton", {
                     Published::Boolean("Default", &B::Default, &B::SetDefault),
                     Published::Boolean("Cancel", &B::Cancel, &B::SetCancel),
                     Published::Integer("ModalResult", &B::ModalResult, &B::SetModalResult),
                 });
  using K = TCustomCheckBox;
  RegisterPublishedClass<TCustomCheckBox, TButtonControl>(
      "TCustomCheckBox",
      {
          Published::Boolean("Checked", &K::Checked, &K::SetChecked),
          Published::Enumeration("State", stateInfo, &K::State, &K::SetState),
          Published::Boolean("AllowGrayed", &K::AllowGrayed, &K::SetAllowGrayed),
          Published::Enumeration("Alignment", AlignmentInfo(), &K::Alignment, &K::SetAlignment),
      });
  RegisterPublishedClass<TCheckBox, TCustomCheckBox>("TCheckBox", {});
  using E = TCustomEdit;
  using R = TRadioButton;
  RegisterPublishedClass<TRadioButton, TButtonControl>(
      "TRadioButton",
      {
          Published::Boolean("Checked", &R::Checked, &R::SetChecked),
          Published::Enumeration("Alignment", AlignmentInfo(), &R::Alignment, &R::SetAlignment),
      });
  RegisterPublishedClass<TCustomGroupBox, TWinControl>("TCustomGroupBox", {});
  RegisterPublishedClass<TGroupBox, TCustomGroupBox>("TGroupBox", {});

  static const TEnumInfo scrollKindInfo{"TScrollBarKind", {"sbHorizontal", "sbVertical"}};
  using S = TScrollBar;
  RegisterPublishedClass<TScrollBar, TWinControl>(
      "TScrollBar", {
                        Published::Enumeration("Kind", scrollKindInfo, &S::Kind, &S::SetKind),
                        Published::Integer("Min", &S::Min, &S::SetMin),
                        Published::Integer("Max", &S::Max, &S::SetMax),
                        Published::Integer("Position", &S::Position, &S::SetPosition),
                        Published::Integer("PageSize", &S::PageSize, &S::SetPageSize),
                        Published::Integer("SmallChange", &S::SmallChange, &S::SetSmallChange),
                        Published::Integer("LargeChange", &S::LargeChange, &S::SetLargeChange),
                        Published::Event("OnChange", &S::OnChange),
                    });

  RegisterPublishedClass<TCustomEdit, TWinControl>(
      "TCustomEdit", {
                         Published::Boolean("ReadOnly", &E::ReadOnly, &E::SetReadOnly),
                         Published::Integer("MaxLength", &E::MaxLength, &E::SetMaxLength),
                         Published::Event("OnChange", &E::OnChange),
                     });
  RegisterPublishedClass<TEdit, TCustomEdit>("TEdit", {});
  using M = TCustomMemo;
  RegisterPublishedClass<TCustomMemo, TCustomEdit>(
      "TCustomMemo",
      {
          Published::Object("Lines", &M::Lines),
          Published::Enumeration("ScrollBars", scrollInfo, &M::ScrollBars, &M::SetScrollBars),
          Published::Boolean("WordWrap", &M::WordWrap, &M::SetWordWrap),
          Published::Boolean("WantReturns", &M::WantReturns, &M::SetWantReturns),
          Published::Boolean("WantTabs", &M::WantTabs, &M::SetWantTabs),
      });
  RegisterPublishedClass<TMemo, TCustomMemo>("TMemo", {});
  using L = TCustomListBox;
  RegisterPublishedClass<TCustomListBox, TWinControl>(
      "TCustomListBox", {
                            Published::Object("Items", &L::Items),
                            Published::Integer("ItemHeight", &L::ItemHeight, &L::SetItemHeight),
                            Published::Boolean("Sorted", &L::Sorted, &L::SetSorted),
                            Published::Boolean("MultiSelect", &L::MultiSelect, &L::SetMultiSelect),
                        });
  RegisterPublishedClass<TListBox, TCustomListBox>("TListBox", {});
  using O = TCustomComboBox;
  RegisterPublishedClass<TCustomComboBox, TWinControl>(
      "TCustomComboBox",
      {
          Published::Object("Items", &O::Items),
          Published::Enumeration("Style", comboInfo, &O::Style, &O::SetStyle),
          Published::Integer("ItemHeight", &O::ItemHeight, &O::SetItemHeight),
          Published::Integer("DropDownCount", &O::DropDownCount, &O::SetDropDownCount),
          Published::Boolean("Sorted", &O::Sorted, &O::SetSorted),
          Published::Event("OnChange", &O::OnChange),
      });
  RegisterPublishedClass<TComboBox, TCustomComboBox>("TComboBox", {});
  using T = TLabel;
  RegisterPublishedClass<TLabel, TGraphicControl>(
      "TLabel",
      {
          Published::Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize),
          Published::Boolean("Transparent", &T::Transparent, &T::SetTransparent),
          Published::Enumeration("Alignment", AlignmentInfo(), &T::Alignment, &T::SetAlignment),
          Published::Enumeration("Layout", layoutInfo, &T::Layout, &T::SetLayout),
          Published::Boolean("WordWrap", &T::WordWrap, &T::SetWordWrap),
          Published::Boolean("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar),
      });
}
