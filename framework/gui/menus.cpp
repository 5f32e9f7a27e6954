/*
 * Builds system menus from a tree of TMenuItem objects and draws their items itself when owner
 * drawing is on. A TMenu owns a root item marked with menu_, which is how any item finds its menu.
 * BuildMenu turns the visible items under an item into a system menu and numbers them depth-first;
 * that number is stored as both item ID and item data, and FindItem maps it back to the item for
 * clicks and for measure and draw messages. TPopupMenu builds a fresh menu for each Popup, tracks
 * it through a hidden window, and destroys it before running the chosen item's click. TMainMenu
 * builds its bar on first use and rebuilds it on request.
 */
#include "framework/gui/menus.h"

#include "framework/core/typinfo.h"
#include "framework/gui/controls.h"
#include "framework/gui/gdiobj.h"
#include "framework/gui/imglist.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Layout of the default owner drawing, in pixels.
constexpr int kGlyphLeft = 2;    // item edge to glyph column
// Together these give the default width: glyph 16 and a 40-pixel caption make 2 + 16 + 6 + 40 + 8
// = 72 pixels.
constexpr int kGlyphGap = 6;     // glyph column to caption
constexpr int kRightPad = 8;     // shortcut (or caption) to the item's right edge
// Added only when there is shortcut text: a 30-pixel shortcut turns the 72 above into 72 + 16 + 30
// = 118.
constexpr int kShortCutGap = 16; // least room between caption and shortcut
constexpr int kSeparatorHeight = 8;
constexpr int kDefaultGlyph = 16; // glyph column without an image list

// Destroys a system menu, with its submenus, unless it was released.
class MenuHolder {
public:
  // Cannot be copied, so a menu handle has one holder and is destroyed once.
  explicit MenuHolder(HMENU menu = nullptr) : menu_(menu) {}
  ~MenuHolder() { Reset(); }
  MenuHolder(const MenuHolder &) = delete;
  MenuHolder &operator=(const MenuHolder &) = delete;
  HMENU Get() const { return menu_; }
  // Hands the menu to the caller and leaves the holder empty, so its destructor does nothing.
  HMENU Release() { return std::exchange(menu_, nullptr); }
  // Destroys any menu held now before taking the new one.
  void Reset(HMENU menu = nullptr) {
    if (menu_ != nullptr)
      DestroyMenu(menu_);
    menu_ = menu;
  }

private:
  HMENU menu_;
};

// The font the system draws menus in.
void AssignMenuFont(TFont &font) {
  NONCLIENTMETRICSA metrics{};
  // Newer systems know a longer structure than older ones accept: try the full size, then the
  // size without the fields that follow the message font.
  for (UINT size :
       {static_cast<UINT>(sizeof metrics),
        static_cast<UINT>(offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA))}) {
    // If neither size is accepted, the font is left as it was.
    metrics.cbSize = size;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, size, &metrics, 0)) {
      font.AssignLogFont(metrics.lfMenuFont);
      return;
    }
  }
}

// A tick centred in box, two pixels thick.
void DrawCheckMark(TCanvas &canvas, const RECT &box, TColor color) {
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(color);
  // Centre of the box; with a 16-pixel box at the origin this is (8, 8).
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < 2; ++i) {
    // A short stroke down and a long stroke up. For centre (8, 8) the first pass draws
    // (5,7)-(7,9)-(12,4), and the second draws the same line one pixel lower.
    const POINT tick[3] = {{cx - 3, cy - 1 + i}, {cx - 1, cy + 1 + i}, {cx + 4, cy - 4 + i}};
    canvas.Polyline(tick);
  }
}

} // namespace

// ================================================================== TMenuItem

TMenuItem::TMenuItem(TComponent *owner) : TComponent(owner) {
  // Guarded by a static flag inside, so only the first item or menu pays for the registration.
  RegisterMenus();
}

TMenuItem::~TMenuItem() {
  // Children are deleted first, and then this item leaves its parent's list so the parent holds no
  // dangling pointer.
  Clear();
  if (parent_ != nullptr)
    parent_->Detach(this);
}

void TMenuItem::Add(TMenuItem *item) {
  // Checks run before any change, so a rejected item keeps its old parent and owner.
  if (item == nullptr)
    throw EMenuError("no menu item to add");
  if (item->menu_ != nullptr)
    throw EMenuError("the root item of a popup menu cannot be added to another item");
  // Walks from this item up to its root: if the new item is this item or any ancestor of it,
  // adding it would make the tree a loop.
  for (const TMenuItem *p = this; p != nullptr; p = p->parent_)
    if (p == item)
      throw EMenuError("a menu item cannot be added to itself or to one of its own items");
  InsertComponent(item); // raises for a duplicate name before anything has changed
  // Adding an item that already has a parent moves it and does not copy it.
  if (item->parent_ != nullptr)
    item->parent_->Detach(item);
  item->parent_ = this;
  items_.push_back(item);
}

void TMenuItem::Detach(TMenuItem *item) {
  // Removes every occurrence and clears the back link; an item that is not in the list only loses
  // its parent pointer.
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->parent_ = nullptr;
}

void TMenuItem::Clear() {
  // Each child takes itself out of the list as it goes.
  while (!items_.empty())
    delete items_.back();
}

TMenuItem *TMenuItem::Items(int index) const {
  // Out-of-range indexes raise rather than return null.
  if (index < 0 || index >= Count())
    throw EMenuError("menu item index out of range");
  return items_[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem *item) const {
  // Gives -1 when the item is not a direct child.
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenu *TMenuItem::GetParentMenu() const {
  const TMenuItem *top = this;
  while (top->parent_ != nullptr)
    top = top->parent_;
  // A tree whose root is not a menu's root item gives null.
  return top->menu_;
}

void TMenuItem::Click() {
  if (OnClick)
    OnClick(this);
}

void TMenuItem::SetParentComponent(TComponent *parent) {
  // With a menu as parent, the item goes under that menu's root, and nowhere if the root is gone;
  // with an item as parent it becomes that item's child.
  if (auto *menu = dynamic_cast<TMenu *>(parent)) {
    if (menu->Items() != nullptr)
      menu->Items()->Add(this);
  } else if (auto *item = dynamic_cast<TMenuItem *>(parent)) {
    item->Add(this);
  } else {
    TComponent::SetParentComponent(parent);
  }
}

std::vector<TMenuItem *> TMenuItem::VisibleItems() const {
  // Keeps list order; BuildMenu and ApplyOwnerDraw both walk this list, so menu positions line up
  // with it.
  std::vector<TMenuItem *> visible;
  for (TMenuItem *item : items_)
    if (item->Visible)
      visible.push_back(item);
  return visible;
}

TComponent *TMenuItem::GetParentComponent() const {
  // Items directly under a menu's root name the menu as their parent, matching SetParentComponent;
  // the root itself has no parent item and gives null.
  if (parent_ != nullptr && parent_->menu_ != nullptr)
    return parent_->menu_;
  return parent_;
}

SIZE TMenuItem::GlyphSize() const {
  const TMenu *menu = GetParentMenu();
  // Negative image list sizes count as 0.
  if (menu != nullptr && menu->Images != nullptr)
    return {std::max(menu->Images->Width(), 0), std::max(menu->Images->Height(), 0)};
  return {kDefaultGlyph, kDefaultGlyph};
}

void TMenuItem::MeasureItem(TCanvas *canvas, int &width, int &height) {
  // The handler sees the default size and may change it.
  DefaultMeasureItem(canvas, width, height);
  if (OnMeasureItem)
    OnMeasureItem(this, canvas, width, height);
}

void TMenuItem::DrawItem(TCanvas *canvas, RECT rect, bool selected) {
  // A handler replaces the default drawing entirely.
  if (OnDrawItem)
    OnDrawItem(this, canvas, rect, selected);
  else
    DefaultDrawItem(canvas, rect, selected);
}

void TMenuItem::DefaultMeasureItem(TCanvas *canvas, int &width, int &height) {
  if (IsLine()) {
    // Separators have a fixed size of 10 by 8 pixels.
    width = kGlyphLeft + kRightPad;
    height = kSeparatorHeight;
    return;
  }
  const SIZE glyph = GlyphSize();
  RECT text{0, 0, 0, 0};
  // A blank stands in for an empty caption, so the item keeps a line's height.
  canvas->DrawText(Caption.empty() ? std::string(" ") : Caption, text, DT_CALCRECT | DT_SINGLELINE);
  width = kGlyphLeft + glyph.cx + kGlyphGap + text.right + kRightPad;
  if (!ShortCutText.empty())
    width += kShortCutGap + canvas->TextWidth(ShortCutText);
  // For a 15-pixel text and a 16-pixel glyph: max(15 + 6, 16 + 4) = 21.
  height = std::max<int>(text.bottom + 6, glyph.cy + 4);
}

void TMenuItem::DefaultDrawItem(TCanvas *canvas, RECT rect, bool selected) {
  // Separators never show the highlight colour.
  const bool highlighted = selected && !IsLine();
  canvas->Brush().SetStyle(TBrushStyle::bsSolid);
  canvas->Brush().SetColor(highlighted ? clHighlight : clMenu);
  canvas->FillRect(rect);
  if (IsLine()) {
    RECT line = rect;
    // For an 8-pixel separator at top 0, the etched line sits at 3, about the middle.
    line.top += (rect.bottom - rect.top) / 2 - 1;
    DrawEdge(canvas->Handle(), &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  // Disabled items show grey text even when selected.
  const TColor textColor = !Enabled ? clGrayText : highlighted ? clHighlightText : clMenuText;

  const SIZE glyph = GlyphSize();
  // The glyph is centred vertically in the item.
  const int glyphTop = rect.top + (rect.bottom - rect.top - glyph.cy) / 2;
  const RECT box{rect.left + kGlyphLeft, glyphTop, rect.left + kGlyphLeft + glyph.cx,
                 glyphTop + glyph.cy};
  const TMenu *menu = GetParentMenu();
  TImageList *images = menu != nullptr ? menu->Images : nullptr;
  // An image is drawn only for an index within the list. A checked item with an image gets a
  // sunken frame one pixel outside the glyph box; one without an image gets a drawn tick.
  if (images != nullptr && ImageIndex >= 0 && ImageIndex < images->Count()) {
    if (Checked) {
      RECT frame = box;
      InflateRect(&frame, 1, 1);
      DrawEdge(canvas->Handle(), &frame, BDR_SUNKENOUTER, BF_RECT);
    }
    images->Draw(*canvas, box.left, box.top, ImageIndex, Enabled);
  } else if (Checked) {
    DrawCheckMark(*canvas, box, textColor);
  }

  // A clear brush keeps the text from painting over the highlight or menu colour behind it.
  canvas->Brush().SetStyle(TBrushStyle::bsClear);
  canvas->Font().SetColor(textColor);
  if (Default)
    canvas->Font().SetStyle(static_cast<TFontStyles>(canvas->Font().Style() | fsBold));
  // Caption and shortcut share this rectangle. The caption is drawn left-aligned with '&' as an
  // accelerator mark; the shortcut is drawn right-aligned and shows '&' literally.
  RECT text{box.right + kGlyphGap, rect.top, rect.right - kRightPad, rect.bottom};
  canvas->DrawText(Caption, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (!ShortCutText.empty())
    canvas->DrawText(ShortCutText, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
}

// ================================================================== TMenu

TMenu::TMenu(TComponent *owner) : TComponent(owner), items_(nullptr) {
  RegisterMenus();
  // The root is owned by the menu, and menu_ marks it as the root.
  items_ = new TMenuItem(this);
  items_->menu_ = this;
}

TMenu::~TMenu() = default; // the items go with the owned components

void TMenu::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Once the root is destroyed Items() is null, and the callers below check for that.
  if (operation == TOperation::opRemove && component == items_)
    items_ = nullptr;
}

// Clearing commands before a build keeps stale numbers from matching. Popup resets with commands
// kept after tracking so the chosen command still finds its item.
void TMenu::ResetBuild(TMenuItem *item, bool commands) {
  item->handle_ = nullptr;
  if (commands)
    item->command_ = 0;
  for (TMenuItem *child : item->items_)
    ResetBuild(child, commands);
}

// Commands are numbered depth-first, starting at 1 because 0 means no command. A root with A
// (children A1, A2) and then B gives A=1, A1=2, A2=3, B=4.
HMENU TMenu::BuildMenu(TMenuItem *parent, UINT &nextCommand, bool bar, int depth) {
  // Held so that the menu is destroyed if anything below throws.
  MenuHolder menu(bar ? CreateMenu() : CreatePopupMenu());
  if (menu.Get() == nullptr)
    throw EMenuError("cannot create a menu");
  // Levels shallower than minOwnerDrawDepth_ keep system drawing even when OwnerDraw is set.
  const bool ownerDraw = OwnerDraw && depth >= minOwnerDrawDepth_;
  UINT position = 0;
  for (TMenuItem *item : parent->VisibleItems()) {
    item->command_ = ++nextCommand;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    info.fType = ownerDraw ? MFT_OWNERDRAW : MFT_STRING;
    if (RightToLeft)
      info.fType |= MFT_RIGHTORDER;
    info.fState = (item->Enabled ? 0 : MFS_GRAYED) | (item->Checked ? MFS_CHECKED : 0) |
                  (item->Default ? MFS_DEFAULT : 0);
    info.wID = item->command_;
    // WM_MEASUREITEM and WM_DRAWITEM find the item by this, also for submenu items.
    info.dwItemData = item->command_;
    // text must live until InsertMenuItemA has read it through dwTypeData.
    std::string text;
    MenuHolder submenu;
    if (item->IsLine()) {
      info.fType |= MFT_SEPARATOR;
    } else {
      text = item->Caption;
      if (!item->ShortCutText.empty())
        text += '\t' + item->ShortCutText;
      info.fMask |= MIIM_STRING;
      info.dwTypeData = text.data();
      if (!item->items_.empty()) {
        // The recursion numbers all of the submenu's items before the next sibling gets its
        // number.
        submenu.Reset(BuildMenu(item, nextCommand, false, depth + 1));
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = submenu.Get();
      }
    }
    // On failure both holders destroy what they hold, so a partly built menu does not leak.
    if (!InsertMenuItemA(menu.Get(), position, TRUE, &info))
      throw EMenuError("cannot add an item to a menu");
    submenu.Release(); // destroyed with its parent menu from now on
    ++position;
  }
  // Each level's system menu is recorded on the item whose children it shows.
  parent->handle_ = menu.Get();
  return menu.Release();
}

TMenuItem *TMenu::FindItem(UINT command) const {
  // Command 0 never matches, so cancelled tracking and items reset before a build find nothing.
  if (command == 0 || items_ == nullptr)
    return nullptr;
  // Depth-first search with an explicit stack, hidden items included; hidden items were reset to 0
  // and cannot match.
  std::vector<TMenuItem *> pending{items_};
  while (!pending.empty()) {
    TMenuItem *item = pending.back();
    pending.pop_back();
    if (item->command_ == command)
      return item;
    pending.insert(pending.end(), item->items_.begin(), item->items_.end());
  }
  return nullptr;
}

bool TMenu::MeasureItemMessage(MEASUREITEMSTRUCT *measure) {
  // itemData carries the command number set as dwItemData in BuildMenu. Messages for other
  // controls or for unknown numbers give false, so the caller can pass them on.
  TMenuItem *item = measure != nullptr && measure->CtlType == ODT_MENU
                        ? FindItem(static_cast<UINT>(measure->itemData))
                        : nullptr;
  if (item == nullptr)
    return false;
  int width = 0, height = 0;
  {
    // Measured with a screen DC and the system menu font; the block releases both before the
    // results are written.
    GdiWindowDC screen(nullptr);
    TCanvas canvas;
    canvas.SetHandle(screen.Get());
    AssignMenuFont(canvas.Font());
    item->MeasureItem(&canvas, width, height);
  }
  // Negative sizes from a handler are reported as 0.
  measure->itemWidth = static_cast<UINT>(std::max(width, 0));
  measure->itemHeight = static_cast<UINT>(std::max(height, 0));
  return true;
}

bool TMenu::DrawItemMessage(DRAWITEMSTRUCT *draw) {
  TMenuItem *item = draw != nullptr && draw->CtlType == ODT_MENU
                        ? FindItem(static_cast<UINT>(draw->itemData))
                        : nullptr;
  if (item == nullptr)
    return false;
  // The system draws the rest of the menu with this DC: hand it back as it came.
  struct SavedDC {
    HDC dc;
    int state;
    ~SavedDC() { RestoreDC(dc, state); }
  } saved{draw->hDC, SaveDC(draw->hDC)};
  TCanvas canvas;
  canvas.SetHandle(draw->hDC);
  AssignMenuFont(canvas.Font());
  // The item is drawn highlighted only while the system marks it selected.
  item->DrawItem(&canvas, draw->rcItem, (draw->itemState & ODS_SELECTED) != 0);
  return true;
}

// ================================================================== TPopupMenu

TPopupMenu::TPopupMenu(TComponent *owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
  *alive_ = false;
  // Freed by one of its own handlers while tracked: end the menu; Popup cleans up after it.
  if (handle_ != nullptr)
    EndMenu();
  // The hidden window that owns tracking and takes the measure and draw messages goes with the
  // menu.
  DeallocateHWnd(window_);
}

void TPopupMenu::Popup(int x, int y) {
  // A Popup while this menu is already tracked does nothing.
  if (handle_ != nullptr)
    return;
  // A local copy of the flag outlives this object if a handler deletes it.
  const std::shared_ptr<bool> alive = alive_;
  if (OnPopup) {
    // The handler may delete the menu; nothing below touches this after that.
    OnPopup(this);
    if (!*alive)
      return;
  }
  if (Items() == nullptr)
    return;
  if (window_ == nullptr)
    window_ = AllocateHWnd(TWndMethod(this, &TPopupMenu::WndProc));

  ResetBuild(Items(), true);
  UINT nextCommand = 0;
  MenuHolder menu(BuildMenu(Items(), nextCommand, false));
  // With no visible items nothing is shown; the handles are cleared and the holder destroys the
  // empty menu.
  if (GetMenuItemCount(menu.Get()) <= 0) {
    ResetBuild(Items(), false);
    return;
  }
  // Set for the tracking only, so the destructor knows to end a menu that is still open.
  handle_ = menu.Get();
  const UINT align = RightToLeft ? TPM_RIGHTALIGN | TPM_LAYOUTRTL : TPM_LEFTALIGN;
  // With TPM_RETURNCMD the chosen command is returned instead of posted, and 0 comes back when the
  // menu is dismissed.
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu.Get(), align | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0,
                     window_, nullptr));
  if (!*alive)
    return; // freed while tracked; the holder still destroys the menu
  handle_ = nullptr;
  if (Items() != nullptr)
    ResetBuild(Items(), false);
  // The system menu is destroyed before any click handler runs.
  menu.Reset();

  // Last: the handler may free this menu.
  TMenuItem *chosen = FindItem(command);
  // Disabled items are not clicked even if chosen.
  if (chosen != nullptr && chosen->Enabled)
    chosen->Click();
}

void TPopupMenu::WndProc(TMessage &m) {
  switch (m.Msg) {
  // Only the messages for this menu's items are answered with TRUE; everything else gets default
  // processing.
  case WM_MEASUREITEM:
    if (MeasureItemMessage(reinterpret_cast<MEASUREITEMSTRUCT *>(m.LParam))) {
      m.Result = TRUE;
      return;
    }
    break;
  case WM_DRAWITEM:
    if (DrawItemMessage(reinterpret_cast<DRAWITEMSTRUCT *>(m.LParam))) {
      m.Result = TRUE;
      return;
    }
    break;
  default:
    break;
  }
  m.Result = DefWindowProcA(window_, m.Msg, m.WParam, m.LParam);
}

// ================================================================== TMainMenu

TMainMenu::TMainMenu(TComponent *owner) : TMenu(owner) {
  minOwnerDrawDepth_ = 2; // the bar's own items are drawn by the bar
}

TMainMenu::~TMainMenu() {
  // Nothing is destroyed unless the bar was built.
  if (handle_ != nullptr) {
    // A window must not keep showing (and later destroy) a menu that is gone.
    if (Window != nullptr && IsWindow(Window) && GetMenu(Window) == handle_)
      ::SetMenu(Window, nullptr);
    DestroyMenu(handle_);
  }
}

HMENU TMainMenu::Handle() const {
  // const_cast lets the const accessor build the bar lazily.
  if (handle_ == nullptr)
    const_cast<TMainMenu *>(this)->Rebuild(); // built on first use, like the window of a control
  return handle_;
}

void TMainMenu::Rebuild() {
  // Without a root item the current bar, if any, stays.
  if (Items() == nullptr)
    return;
  ResetBuild(Items(), true);
  UINT nextCommand = 0;
  // The new bar is built before the old one is touched, so a throw leaves the old bar in place.
  MenuHolder fresh(BuildMenu(Items(), nextCommand, true));
  // The old bar is destroyed when this holder goes at the end, after the window has been given the
  // new one.
  MenuHolder old(std::exchange(handle_, fresh.Release()));
  if (old.Get() == nullptr || Window == nullptr || !IsWindow(Window))
    return;
  // The window shows the new bar; one that showed none (a skinned bar took it off) gets it as
  // well, and hears of the change to take it again.
  const HMENU shown = GetMenu(Window);
  if (shown == old.Get() || shown == nullptr)
    ::SetMenu(Window, handle_);
  // Sent whenever a window holds a bar, even when SetMenu was skipped.
  SendMessageA(Window, CM_MENUCHANGED, 0, 0);
}

void TMainMenu::ApplyOwnerDraw() {
  // Switches owner drawing on the built bar in place, without rebuilding or renumbering.
  if (handle_ != nullptr && Items() != nullptr)
    ApplyOwnerDraw(Items(), 1);
}

void TMainMenu::ApplyOwnerDraw(TMenuItem *parent, int depth) {
  // Items without a submenu have no menu of their own, which ends the recursion.
  if (parent->Handle() == nullptr)
    return;
  UINT position = 0;
  for (TMenuItem *item : parent->VisibleItems()) {
    // Positions match the built menu because BuildMenu used the same visible items in the same
    // order.
    if (depth >= minOwnerDrawDepth_) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE;
      if (GetMenuItemInfoA(parent->Handle(), position, TRUE, &info)) {
        // Sets or clears only the owner-draw flag and keeps the rest of the item's type.
        info.fType = OwnerDraw ? info.fType | MFT_OWNERDRAW : info.fType & ~MFT_OWNERDRAW;
        SetMenuItemInfoA(parent->Handle(), position, TRUE, &info);
      }
    }
    ApplyOwnerDraw(item, depth + 1);
    ++position;
  }
}

bool TMainMenu::DispatchCommand(UINT command) {
  TMenuItem *item = FindItem(command);
  // false lets the caller handle commands that are not this menu's.
  if (item == nullptr)
    return false;
  // A disabled item's command is still reported as handled, but it is not clicked.
  if (item->Enabled)
    item->Click();
  return true;
}

// ================================================================== registration

void RegisterMenus() {
  // Called from every item and menu constructor; only the first call registers.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  using M = TMenuItem;
  RegisterPublishedClass<TMenuItem, TComponent>(
      "TMenuItem", {
                       Published::String("Caption", &M::Caption),
                       Published::String("ShortCutText", &M::ShortCutText),
                       Published::Integer("ImageIndex", &M::ImageIndex),
                       Published::Boolean("Enabled", &M::Enabled),
                       Published::Boolean("Checked", &M::Checked),
                       Published::Boolean("Visible", &M::Visible),
                       Published::Boolean("Default", &M::Default),
                       Published::Event("OnClick", &M::OnClick),
                       Published::Event("OnDrawItem", &M::OnDrawItem),
                       Published::Event("OnMeasureItem", &M::OnMeasureItem),
                   });
  using N = TMenu;
  RegisterPublishedClass<TMenu, TComponent>("TMenu",
                                            {
                                                Published::Object("Images", &N::Images),
                                                Published::Boolean("OwnerDraw", &N::OwnerDraw),
                                                Published::Boolean("RightToLeft", &N::RightToLeft),
                                            });
  using P = TPopupMenu;
  RegisterPublishedClass<TPopupMenu, TMenu>("TPopupMenu",
                                            {Published::Event("OnPopup", &P::OnPopup)});
  RegisterPublishedClass<TMainMenu, TMenu>("TMainMenu", {});
}
