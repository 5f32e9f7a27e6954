/*
 * Provides image, panel, timer and radio group controls and registers their published properties.
 * TPicture holds at most one graphic, a bitmap or an icon read from BMP or ICO data, and reports
 * changes through OnChange. TImage uses that callback to resize and repaint itself, and draws the
 * picture stretched, centred or at its own size. TCustomPanel paints nested 3D frames with Frame3D
 * and then its caption. TTimer keeps a system timer on a hidden window in step with its Enabled,
 * Interval and OnTimer properties, and TCustomRadioGroup rebuilds one radio button per item and
 * keeps ItemIndex matched to the checked one.
 */
#include "framework/gui/extctrls.h"
#include "framework/core/typinfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Little-endian reads, the byte order ICO headers use for their numbers.
uint16_t U16(const uint8_t *p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The icon of an ICO file whose size is nearest the system's large icon (deeper colours win
// a tie). Every offset is checked against the data before it is used.
HICON IconFromIcoFile(const uint8_t *data, size_t size) {
  // An ICO header is a zero reserved word, type 1 and an entry count; anything else is not treated
  // as an icon file.
  if (size < 6 || U16(data) != 0 || U16(data + 2) != 1)
    return nullptr;
  const size_t count = U16(data + 4);
  // Each directory entry is 16 bytes after the 6-byte header, so the whole directory must fit
  // before any entry is read.
  if (count == 0 || 6 + count * 16 > size)
    return nullptr;
  const int want = GetSystemMetrics(SM_CXICON);
  size_t best = count;
  int bestDistance = INT32_MAX, bestBits = -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *e = data + 6 + i * 16;
    // A stored width of 0 means 256 pixels.
    int width = e[0] == 0 ? 256 : e[0];
    int bits = U16(e + 6);
    uint32_t bytes = U32(e + 8), offset = U32(e + 12);
    // The image must lie inside data and hold at least 40 bytes; comparing bytes against size -
    // offset avoids overflow. Entries failing the check are skipped, not fatal.
    if (offset > size || bytes > size - offset || bytes < 40)
      continue;
    int distance = std::abs(width - want);
    // Example with SM_CXICON 32: entries of 16x16, 32x32 at 4 bits and 32x32 at 32 bits give
    // distances 16, 0 and 0, and the tie goes to the 32-bit entry.
    if (distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
      best = i;
      bestDistance = distance;
      bestBits = bits;
    }
  }
  // best stays at count when every entry was skipped.
  if (best == count)
    return nullptr;
  const uint8_t *e = data + 6 + best * 16;
  std::vector<uint8_t> image(data + U32(e + 12), data + U32(e + 12) + U32(e + 8));
  // The chosen image bytes are copied into their own buffer before being handed to
  // CreateIconFromResourceEx. TRUE asks for an icon rather than a cursor.
  return CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                  0, 0, LR_DEFAULTCOLOR);
}

} // namespace

// ================================================================== TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Creates an empty icon on first use and drops any bitmap, because a picture holds one graphic
// only; asking for the other kind discards the current one. Neither accessor calls Changed.
TIcon &TPicture::Icon() {
  if (!icon_) {
    icon_ = std::make_unique<TIcon>();
    bitmap_.reset();
  }
  return *icon_;
}

TBitmap &TPicture::Bitmap() {
  if (!bitmap_) {
    bitmap_ = std::make_unique<TBitmap>();
    icon_.reset();
  }
  return *bitmap_;
}

// An empty picture measures 0 by 0.
int TPicture::Width() const {
  return HasIcon() ? icon_->Width() : HasBitmap() ? bitmap_->Width() : 0;
}

int TPicture::Height() const {
  return HasIcon() ? icon_->Height() : HasBitmap() ? bitmap_->Height() : 0;
}

// Drops whichever graphic is held and notifies the listener, even when the picture was already
// empty.
void TPicture::Clear() {
  icon_.reset();
  bitmap_.reset();
  Changed();
}

void TPicture::Changed() {
  if (OnChange)
    OnChange(this);
}

// A "BM" signature selects a bitmap; otherwise ICO parsing is tried, and data that is neither
// throws EInvalidGraphic. The new graphic is built completely before the old one is dropped, so a
// load that throws leaves the previous picture in place and Changed unfired.
void TPicture::LoadFromMemory(const void *data, size_t size) {
  const auto *bytes = static_cast<const uint8_t *>(data);
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromMemory(data, size);
    icon_.reset();
    bitmap_ = std::move(bitmap);
  } else if (HICON icon = IconFromIcoFile(bytes, size)) {
    auto holder = std::make_unique<TIcon>();
    holder->SetHandle(icon);
    bitmap_.reset();
    icon_ = std::move(holder);
  } else {
    throw EInvalidGraphic("the picture is neither a bitmap nor an icon");
  }
  Changed();
}

void TPicture::LoadFromStream(TStream &stream) {
  // Takes everything from the current position to the end of the stream.
  int64_t left = stream.Size() - stream.Position();
  // Refuses an empty remainder and anything above 2^28 bytes, which also keeps the count within
  // the int32 that ReadBuffer takes.
  if (left <= 0 || left > (int64_t{1} << 28))
    throw EInvalidGraphic("no picture data");
  std::vector<uint8_t> data(static_cast<size_t>(left));
  stream.ReadBuffer(data.data(), static_cast<int32_t>(left));
  LoadFromMemory(data.data(), data.size());
}

// ================================================================== TImage

TImage::TImage(TComponent *owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  // A new image starts 105 by 105 at the origin.
  SetBoundsFields(0, 0, 105, 105);
  // Every load or clear of the picture comes back through PictureChanged.
  picture_->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
}

TImage::~TImage() = default;

void TImage::PictureChanged(TObject *) {
  // AutoSize only fits the control to a non-empty picture; clearing the picture keeps the current
  // bounds.
  if (autoSize_ && !picture_->Empty())
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  transparent_ = value;
  Invalidate();
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  center_ = value;
  Invalidate();
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  // Runs PictureChanged so that turning AutoSize on fits the control to the picture at once.
  PictureChanged(this);
}

// The form stream carries the picture as binary data under "Picture". Any other binary property
// goes to the base class, and the answer says whether the name was handled.
bool TImage::ReadBinaryProperty(const std::string &name, TStream &stream) {
  if (name != "Picture")
    return TGraphicControl::ReadBinaryProperty(name, stream);
  picture_->LoadFromStream(stream);
  return true;
}

// Stretch wins over Center. Centring a 32-wide picture in a 105-wide image gives left 36 and right
// 68. A picture larger than the control gets negative offsets and overhangs both sides equally.
RECT TImage::DestRect() const {
  int w = picture_->Width(), h = picture_->Height();
  if (stretch_)
    return {0, 0, Width(), Height()};
  if (center_)
    return {(Width() - w) / 2, (Height() - h) / 2, (Width() - w) / 2 + w, (Height() - h) / 2 + h};
  return {0, 0, w, h};
}

void TImage::Paint() {
  // With no picture nothing is painted, and the background stays as it is.
  if (picture_->Empty())
    return;
  RECT dest = DestRect();
  TCanvas &c = Canvas();
  if (picture_->HasIcon()) {
    // An opaque icon first fills its rectangle with the parent's colour, or clBtnFace without a
    // parent, before the icon is drawn.
    if (!transparent_) {
      c.Brush().SetStyle(TBrushStyle::bsSolid);
      c.Brush().SetColor(Parent() != nullptr ? Parent()->Color() : clBtnFace);
      c.FillRect(dest);
    }
    c.StretchDraw(dest, picture_->Icon());
    return;
  }
  TBitmap &bitmap = picture_->Bitmap();
  // The control's transparency is applied to the bitmap only for this draw and the bitmap's own
  // setting is put back, so the control's value never sticks to the bitmap.
  const bool wasTransparent = bitmap.Transparent();
  bitmap.SetTransparent(transparent_);
  c.StretchDraw(dest, bitmap);
  bitmap.SetTransparent(wasTransparent);
}

// ================================================================== panels

void Frame3D(HDC dc, RECT &rect, TColor topColor, TColor bottomColor, int width) {
  // Draws width nested outlines, top and left in topColor, bottom and right in bottomColor, and
  // shrinks rect by width on every side so the caller can draw inside it. Example: {0,0,10,10}
  // with width 2 ends as {2,2,8,8}; a width of 0 or less leaves rect as it was.
  GdiPen top(CreatePen(PS_SOLID, 1, ColorToRGB(topColor)));
  GdiPen bottom(CreatePen(PS_SOLID, 1, ColorToRGB(bottomColor)));
  // RECT right and bottom lie just outside the area, while Polyline takes pixel positions, so they
  // step in by one here and back out at the end.
  rect.right--;
  rect.bottom--;
  for (int i = 0; i < width; ++i) {
    {
      // Each pen is selected only inside its own block, so it is deselected before the next one is
      // selected.
      GdiSelection sel(dc, top.Get());
      POINT tl[3] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}};
      Polyline(dc, tl, 3);
    }
    {
      GdiSelection sel(dc, bottom.Get());
      // Polyline leaves out its last point, so the bottom line runs to left - 1 to cover the
      // bottom-left corner pixel.
      POINT br[3] = {
          {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left - 1, rect.bottom}};
      Polyline(dc, br, 3);
    }
    InflateRect(&rect, -1, -1);
  }
  rect.right++;
  rect.bottom++;
}

TCustomPanel::TCustomPanel(TComponent *owner) : TCustomControl(owner) {
  // A panel starts 185 by 41 with its own button-face colour rather than the parent's.
  SetBoundsFields(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams &p) {
  TCustomControl::CreateParams(p);
  // Redrawing on every width or height change keeps centred captions and bevels whole while the
  // panel is resized.
  p.ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  bevelInner_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  bevelOuter_ = value;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int value) {
  // A bevel is at least one pixel wide; the border may be 0.
  bevelWidth_ = std::max(value, 1);
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int value) {
  borderWidth_ = std::max(value, 0);
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TCustomPanel::Paint() {
  TCanvas &c = Canvas();
  HDC dc = c.Handle();
  RECT r = ClientRect();
  // Lowered bevels are dark at the top-left and light at the bottom-right; raised and space bevels
  // are the reverse.
  auto colors = [](TBevelCut cut, TColor &top, TColor &bottom) {
    top = cut == TBevelCut::bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = cut == TBevelCut::bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TColor top, bottom;
  if (bevelOuter_ != TBevelCut::bvNone) {
    colors(bevelOuter_, top, bottom);
    // bvSpace takes room like a bevel but is drawn in the panel colour.
    if (bevelOuter_ == TBevelCut::bvSpace)
      top = bottom = Color();
    // Order matters: outer bevel, then the border in the panel colour, then the inner bevel, each
    // drawn inside the last because Frame3D shrinks r.
    Frame3D(dc, r, top, bottom, bevelWidth_);
  }
  Frame3D(dc, r, Color(), Color(), borderWidth_);
  if (bevelInner_ != TBevelCut::bvNone) {
    colors(bevelInner_, top, bottom);
    if (bevelInner_ == TBevelCut::bvSpace)
      top = bottom = Color();
    Frame3D(dc, r, top, bottom, bevelWidth_);
  }
  c.Brush().SetStyle(TBrushStyle::bsSolid);
  c.Brush().SetColor(Color());
  // Whatever remains inside the frames is filled, and the caption is laid out in that same
  // rectangle.
  c.FillRect(r);
  const std::string text = Caption();
  if (!text.empty()) {
    // A clear brush keeps the text from painting its own background box.
    c.Brush().SetStyle(TBrushStyle::bsClear);
    // Anything but left or right justification centres the caption.
    UINT align = alignment_ == TAlignment::taLeftJustify    ? DT_LEFT
                 : alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                                                            : DT_CENTER;
    c.DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | align);
  }
}

// ================================================================== TTimer

TTimer::TTimer(TComponent *owner) : TComponent(owner) {
  // The hidden window receives WM_TIMER for this object through WndProc.
  window_ = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
}

TTimer::~TTimer() {
  // Clearing enabled_ first lets UpdateTimer kill a running timer before the window it belongs to
  // is freed.
  enabled_ = false;
  UpdateTimer();
  DeallocateHWnd(window_);
}

// Kills any running timer first, then starts one with id 1 only if the timer is enabled, the
// interval is non-zero, there is a handler and the component is not loading. Enabled with Interval
// 0 therefore runs nothing. running_ records whether SetTimer succeeded.
void TTimer::UpdateTimer() {
  if (running_)
    KillTimer(window_, 1);
  running_ = false;
  if (enabled_ && interval_ != 0 && onTimer_ && !IsLoading())
    running_ = SetTimer(window_, 1, interval_, nullptr) != 0;
}

void TTimer::SetEnabled(bool value) {
  // Unchanged values return early, so the countdown is not restarted.
  if (value == enabled_)
    return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  if (value == interval_)
    return;
  interval_ = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent &handler) {
  // Always restarts the timer, so even assigning the same handler resets the countdown.
  onTimer_ = handler;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  // Properties read during loading did not start the timer; this call starts it once they are all
  // in place.
  UpdateTimer();
}

void TTimer::WndProc(TMessage &m) {
  if (m.Msg == WM_TIMER) {
    // A WM_TIMER already queued when the timer was disabled is ignored here.
    if (enabled_ && onTimer_)
      onTimer_(this);
    m.Result = 0;
    return;
  }
  m.Result = DefWindowProcA(window_, m.Msg, m.WParam, m.LParam);
}

// ================================================================== registration

// ================================================================== TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent *owner)
    : TCustomGroupBox(owner), items_(std::make_unique<TStringList>()) {}

TCustomRadioGroup::~TCustomRadioGroup() = default;

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  UpdateButtons();
}

// Rebuilds every button from the items and deletes the old ones, so a change of Items shows only
// after this call; Loaded runs it after streaming.
void TCustomRadioGroup::UpdateButtons() {
  for (TRadioButton *button : buttons_)
    delete button;
  buttons_.clear();
  for (int i = 0; i < items_->Count(); ++i) {
    auto *button = new TRadioButton(this);
    button->SetCaption(items_->Get(i));
    button->SetParent(this);
    // All buttons share ButtonClick, which finds the sender's index.
    button->SetOnClick(TNotifyEvent(this, &TCustomRadioGroup::ButtonClick));
    buttons_.push_back(button);
  }
  ArrangeButtons();
  // Restores the checked button from ItemIndex, which may have been set before the buttons
  // existed.
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount())
    buttons_[static_cast<size_t>(itemIndex_)]->SetChecked(true);
}

void TCustomRadioGroup::ArrangeButtons() {
  if (buttons_.empty())
    return;
  // Buttons fill columns top to bottom, and rows is the item count divided by columns, rounded up.
  // Example: 5 items in 2 columns give 3 rows, with items 0 to 2 in column 0 and items 3 and 4 in
  // column 1.
  const int columns = std::max(1, columns_);
  const int rows = (ButtonCount() + columns - 1) / columns;
  // Leaves 16 pixels at the top and 8 at the left edge. Each column and row is at least 1 pixel,
  // so the layout never ends up with a zero size.
  const int top = 16, width = std::max(1, (Width() - 16) / columns);
  const int rowHeight = std::max(1, (Height() - top - 6) / rows);
  for (int i = 0; i < ButtonCount(); ++i) {
    const int column = i / rows, row = i % rows;
    // Buttons are 17 pixels high, centred vertically in their row, and 4 pixels narrower than
    // their column.
    buttons_[static_cast<size_t>(i)]->SetBounds(
        8 + column * width, top + row * rowHeight + (rowHeight - 17) / 2, width - 4, 17);
  }
}

void TCustomRadioGroup::SetItemIndex(int value) {
  // Indexes up to the larger of the button and item counts are kept, so an index read before
  // Loaded builds the buttons survives. Anything else becomes -1.
  if (value < -1 || value >= std::max(ButtonCount(), items_->Count()))
    value = -1;
  itemIndex_ = value;
  // With no matching button, every button is unchecked.
  if (value >= 0 && value < ButtonCount())
    buttons_[static_cast<size_t>(value)]->SetChecked(true);
  else
    for (TRadioButton *button : buttons_)
      button->SetChecked(false);
}

void TCustomRadioGroup::SetColumns(int value) {
  // The column count is held between 1 and 16.
  columns_ = std::clamp(value, 1, 16);
  ArrangeButtons();
}

void TCustomRadioGroup::ButtonClick(TObject *sender) {
  auto found = std::find(buttons_.begin(), buttons_.end(), sender);
  // A click from a button not in this group, or one that leaves its button unchecked, changes
  // nothing.
  if (found == buttons_.end() || !(*found)->Checked())
    return;
  itemIndex_ = static_cast<int>(found - buttons_.begin());
  Click();
}

void RegisterExtControls() {
  // TPanel and TRadioGroup publish nothing beyond their bases. Items is published as an object
  // with no setter, so it is edited in place.
  static const TEnumInfo bevelInfo{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
  static const TEnumInfo alignInfo{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
  using I = TImage;
  RegisterPublishedClass<TImage, TGraphicControl>(
      "TImage", {
                    Published::Boolean("Transparent", &I::Transparent, &I::SetTransparent),
                    Published::Boolean("Stretch", &I::Stretch, &I::SetStretch),
                    Published::Boolean("Center", &I::Center, &I::SetCenter),
                    Published::Boolean("AutoSize", &I::AutoSize, &I::SetAutoSize),
                });
  using P = TCustomPanel;
  RegisterPublishedClass<TCustomPanel, TCustomControl>(
      "TCustomPanel",
      {
          Published::Enumeration("BevelInner", bevelInfo, &P::BevelInner, &P::SetBevelInner),
          Published::Enumeration("BevelOuter", bevelInfo, &P::BevelOuter, &P::SetBevelOuter),
          Published::Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth),
          Published::Integer("BorderWidth", &P::BorderWidth, &P::SetBorderWidth),
          Published::Enumeration("Alignment", alignInfo, &P::Alignment, &P::SetAlignment),
          Published::Boolean("Transparent", &P::Transparent, &P::SetTransparent),
      });
  RegisterPublishedClass<TPanel, TCustomPanel>("TPanel", {});
  using G = TCustomRadioGroup;
  RegisterPublishedClass<TCustomRadioGroup, TCustomGroupBox>(
      "TCustomRadioGroup", {
                               Published::Object("Items", &G::Items),
                               Published::Integer("ItemIndex", &G::ItemIndex, &G::SetItemIndex),
                               Published::Integer("Columns", &G::Columns, &G::SetColumns),
                           });
  RegisterPublishedClass<TRadioGroup, TCustomRadioGroup>("TRadioGroup", {});
  using T = TTimer;
  RegisterPublishedClass<TTimer, TComponent>(
      "TTimer", {
                    Published::Boolean("Enabled", &T::Enabled, &T::SetEnabled),
                    Published::Integer("Interval", &T::Interval, &T::SetInterval),
                    Published::Event("OnTimer", &T::OnTimer, &T::SetOnTimer),
                });
}
