// Bit buttons and speed buttons.
#include "framework/gui/buttons.h"

#include "framework/core/typinfo.h"
#include "framework/gui/gdiobj.h"

#include <windowsx.h>

#include <algorithm>

// ================================================================== TGlyphSettings

TGlyphSettings::TGlyphSettings() : glyph_(std::make_unique<TBitmap>()) {}

// Lays the glyph and caption out along one axis: across for left and right layouts, down for top
// and bottom. Each is centred on the other axis. A negative margin centres the pair: a 75-pixel
// area with a 16-pixel glyph, spacing 4 and 35-pixel text gives (75-16-4-35)/2 = 10, so the glyph
// is at 10 and the text at 30.
void TGlyphSettings::DrawContent(HDC dc, const RECT &r, const std::string &caption, int image,
                                 bool enabled, HFONT font) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  SIZE g{0, 0};
  // The glyph bitmap holds numGlyphs_ frames side by side, so one frame is the bitmap's width
  // divided by that count.
  if (!glyph_->Empty())
    g = {glyph_->Width() / numGlyphs_, glyph_->Height()};
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT t{0, 0, 0, 0};
  // DT_CALCRECT only measures into t and draws nothing; because t starts at 0,0, right and bottom
  // are the text's width and height.
  if (!caption.empty())
    DrawTextA(dc, caption.data(), static_cast<int>(caption.size()), &t,
              DT_CALCRECT | DT_SINGLELINE);
  const SIZE text{t.right, t.bottom};
  const bool across =
      layout_ == TButtonLayout::blGlyphLeft || layout_ == TButtonLayout::blGlyphRight;
  const int room = across ? w : h;
  const int gMain = across ? g.cx : g.cy, tMain = across ? text.cx : text.cy;
  // Spacing counts only when there are both a glyph and text on the main axis.
  int spacing = (gMain == 0 || tMain == 0) ? 0 : spacing_;
  int margin = margin_;
  if (margin < 0)
    margin = (room - gMain - spacing - tMain) / 2;
  int gPos = margin, tPos = margin + gMain + spacing;
  // For right and bottom layouts the margin is measured from the far edge, and the text is placed
  // before the glyph.
  if (layout_ == TButtonLayout::blGlyphRight || layout_ == TButtonLayout::blGlyphBottom) {
    gPos = room - margin - gMain;
    tPos = gPos - spacing - tMain;
  }
  POINT gAt = across ? POINT{gPos, (h - g.cy) / 2} : POINT{(w - g.cx) / 2, gPos};
  POINT tAt = across ? POINT{tPos, (h - text.cy) / 2} : POINT{(w - text.cx) / 2, tPos};
  if (g.cx > 0) {
    // Frame numbers are 1-based, as the callers pass them: 1 normal, 2 disabled, 3 pressed, 4
    // down. A number beyond the bitmap's frames falls back to frame 1.
    const int index = image <= numGlyphs_ ? image : 1;
    // The chosen frame is copied into a bitmap of its own and drawn transparently onto dc through
    // a temporary canvas. The canvas's handle is cleared again afterwards, because dc belongs to
    // the caller.
    TBitmap frame(g.cx, g.cy);
    frame.Canvas().CopyRect({0, 0, g.cx, g.cy}, glyph_->Canvas(),
                            {(index - 1) * g.cx, 0, index * g.cx, g.cy});
    frame.SetTransparent(true);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Draw(r.left + gAt.x, r.top + gAt.y, frame);
    canvas.SetHandle(nullptr);
  }
  if (!caption.empty()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT at{r.left + tAt.x, r.top + tAt.y, r.left + tAt.x + text.cx, r.top + tAt.y + text.cy};
    DrawTextA(dc, caption.data(), static_cast<int>(caption.size()), &at, DT_SINGLELINE);
  }
  SelectObject(dc, oldFont);
}

// ================================================================== TBitBtn

TBitBtn::TBitBtn(TComponent *owner) : TButton(owner) {}

// The low four style bits select the button type, so they are cleared before BS_OWNERDRAW is set;
// OR-ing it onto BS_PUSHBUTTON or BS_DEFPUSHBUTTON would give a different type.
void TBitBtn::CreateParams(TCreateParams &p) {
  TButton::CreateParams(p);
  // The system draws no glyphs: the button draws itself (CN_DRAWITEM).
  p.Style = (p.Style & ~0x0Fu) | BS_OWNERDRAW;
}

void TBitBtn::WndProc(TMessage &m) {
  // CN_DRAWITEM is answered here and not passed to TButton.
  if (m.Msg == CN_DRAWITEM) {
    CNDrawItem(m);
    return;
  }
  // An owner-drawn button would lose the double click as a second click.
  if (m.Msg == WM_LBUTTONDBLCLK)
    m.Msg = WM_LBUTTONDOWN;
  TButton::WndProc(m);
}

void TBitBtn::CNDrawItem(TMessage &m) {
  const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(m.LParam);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  RECT r = item.rcItem;
  // The system draws the frame. The content area sits 2 pixels inside it and moves 1 pixel right
  // and down while the button is pressed.
  DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  RECT content = r;
  InflateRect(&content, -2, -2);
  if (pressed)
    OffsetRect(&content, 1, 1);
  // Disabled takes precedence over pressed, so the frame is 2, then 3 when pressed, else 1; a bit
  // button never asks for frame 4.
  DrawContent(item.hDC, content, Caption(),
              !enabled  ? 2
              : pressed ? 3
                        : 1,
              enabled, Font()->Handle());
  if ((item.itemState & ODS_FOCUS) != 0) {
    InflateRect(&r, -4, -4);
    DrawFocusRect(item.hDC, &r);
  }
  // A result of 1 reports that the item was drawn.
  m.Result = 1;
}

// ================================================================== TSpeedButton

TSpeedButton::TSpeedButton(TComponent *owner) : TGraphicControl(owner) {
  // Default size: 23 pixels wide and 22 high.
  SetBoundsFields(0, 0, 23, 22);
}

void TSpeedButton::SetFlat(bool value) {
  flat_ = value;
  Invalidate();
}

// Only a button in a group, with a non-zero GroupIndex, can go down. Going down raises every other
// speed button with the same group index on the same parent, so a group acts like radio buttons.
// Going up leaves the others alone, and the recursive call stops at once for buttons already up.
void TSpeedButton::SetDown(bool value) {
  if (value == down_ || (groupIndex_ == 0 && value))
    return;
  down_ = value;
  if (down_ && Parent() != nullptr)
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto *other = dynamic_cast<TSpeedButton *>(Parent()->Controls(i));
      if (other != nullptr && other != this && other->groupIndex_ == groupIndex_)
        other->SetDown(false);
    }
  Invalidate();
}

void TSpeedButton::Click() {
  // In a group a click puts the button down. A click on a button that is already down raises it
  // only when AllowAllUp is set; otherwise SetDown(true) changes nothing.
  if (groupIndex_ != 0)
    SetDown(!down_ || !allowAllUp_ ? true : false);
  TGraphicControl::Click();
}

void TSpeedButton::WndProc(TMessage &m) {
  switch (m.Msg) {
  // pressed_ only tracks the held mouse button for drawing. Every message still reaches
  // TGraphicControl, which produces the click.
  case WM_LBUTTONDOWN:
    if (Enabled()) {
      pressed_ = true;
      Invalidate();
    }
    break;
  case WM_LBUTTONUP:
    pressed_ = false;
    Invalidate();
    break;
  // A flat button shows its raised edge only while hovered, so it repaints on entering and
  // leaving.
  case CM_MOUSEENTER:
  case CM_MOUSELEAVE:
    if (flat_)
      Invalidate();
    break;
  default:
    break;
  }
  TGraphicControl::WndProc(m);
}

void TSpeedButton::Paint() {
  TCanvas &c = Canvas();
  HDC dc = c.Handle();
  RECT r = ClientRect();
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // Down and held both sink the button. A flat button that is not sunk draws an edge only while
  // the mouse is over it.
  const bool sunk = pressed_ || down_;
  if (sunk)
    DrawEdge(dc, &r, flat_ ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  else if (!flat_ || MouseInControl())
    DrawEdge(dc, &r, flat_ ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
  InflateRect(&r, -2, -2);
  if (sunk)
    OffsetRect(&r, 1, 1);
  // Disabled is checked first, then down, then held, so a down button that is held again still
  // shows frame 4.
  const int image = !Enabled() ? 2 : down_ ? 4 : pressed_ ? 3 : 1;
  DrawContent(dc, r, Caption(), image, Enabled(), Font()->Handle());
}

// ================================================================== registration

void RegisterButtons() {
  // Static, because each Layout property keeps a pointer to this info after registration. The
  // identifier order must match TButtonLayout's ordinals.
  static const TEnumInfo layoutInfo{"TButtonLayout",
                                    {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
  using G = TGlyphSettings;
  // Builds a fresh vector on each call, so TBitBtn gets the glyph properties alone and
  // TSpeedButton gets them plus four of its own.
  auto glyphProperties = [] {
    return std::vector<TPropInfo>{
        Published::Object("Glyph", &G::Glyph),
        Published::Integer("NumGlyphs", &G::NumGlyphs, &G::SetNumGlyphs),
        Published::Enumeration("Layout", layoutInfo, &G::Layout, &G::SetLayout),
        Published::Integer("Margin", &G::Margin, &G::SetMargin),
        Published::Integer("Spacing", &G::Spacing, &G::SetSpacing),
    };
  };
  RegisterPublishedClass<TBitBtn, TButton>("TBitBtn", glyphProperties());
  using S = TSpeedButton;
  std::vector<TPropInfo> speed = glyphProperties();
  speed.push_back(Published::Boolean("Flat", &S::Flat, &S::SetFlat));
  speed.push_back(Published::Boolean("Down", &S::Down, &S::SetDown));
  speed.push_back(Published::Integer("GroupIndex", &S::GroupIndex, &S::SetGroupIndex));
  speed.push_back(Published::Boolean("AllowAllUp", &S::AllowAllUp, &S::SetAllowAllUp));
  RegisterPublishedClass<TSpeedButton, TGraphicControl>("TSpeedButton", std::move(speed));
}
