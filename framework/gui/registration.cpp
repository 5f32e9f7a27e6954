/*
 * Fills the framework's registry of published classes and named constants so form data can refer
 * to them by name. RegisterControlClasses runs once, guarded by a static flag. It first registers
 * TFont's properties and a table of integer constants for colours, character sets, cursors and
 * modal results. It then registers the control base classes and calls each module's registration
 * function. Every class registration names its base, and each base registered here comes before
 * the classes that name it.
 */
#include "framework/gui/registration.h"

#include "framework/core/typinfo.h"
#include "framework/gui/buttons.h"
#include "framework/gui/comctrls.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/extctrls.h"
#include "framework/gui/forms.h"
#include "framework/gui/listview.h"
#include "framework/gui/menus.h"
#include "framework/gui/stdctrls.h"

namespace {

// Built on first call and returned as the same object every time. Its names follow TFontStyle's
// values, so the Style set property can map a name to its member.
const TEnumInfo &FontStylesInfo() {
  static const TEnumInfo info{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
  return info;
}

void RegisterGraphicsNames() {
  // TFont is registered without a base class.
  RegisterPublishedClass<TFont>(
      "TFont", {
                   Published::String("Name", &TFont::Name, &TFont::SetName),
                   Published::Integer("Height", &TFont::Height, &TFont::SetHeight),
                   Published::Integer("Size", &TFont::Size, &TFont::SetSize),
                   Published::Integer("Color", &TFont::Color, &TFont::SetColor),
                   Published::Set("Style", FontStylesInfo(), &TFont::Style, &TFont::SetStyle),
                   Published::Integer("Charset", &TFont::Charset, &TFont::SetCharset),
               });
  // Each name gives the value of the identically named constant, so form data can write a colour,
  // charset, cursor or modal result by name instead of by number.
  RegisterIntegerConstants({
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clNone", clNone},
      {"clDefault", clDefault},
      {"clScrollBar", clScrollBar},
      {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption},
      {"clMenu", clMenu},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clMenuText", clMenuText},
      {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText},
      {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder},
      {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText},
      {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk},
      {"clHotLight", clHotLight},
      {"clGradientActiveCaption", clGradientActiveCaption},
      {"clGradientInactiveCaption", clGradientInactiveCaption},
      {"clMenuHighlight", clMenuHighlight},
      {"clMenuBar", clMenuBar},
      {"ANSI_CHARSET", ANSI_CHARSET},
      {"DEFAULT_CHARSET", DEFAULT_CHARSET},
      {"SYMBOL_CHARSET", SYMBOL_CHARSET},
      {"GB2312_CHARSET", GB2312_CHARSET},
      {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
      {"OEM_CHARSET", OEM_CHARSET},
      {"crDefault", crDefault},
      {"crNone", crNone},
      {"crArrow", crArrow},
      {"crCross", crCross},
      {"crIBeam", crIBeam},
      {"crSizeNESW", crSizeNESW},
      {"crSizeNS", crSizeNS},
      {"crSizeNWSE", crSizeNWSE},
      {"crSizeWE", crSizeWE},
      {"crUpArrow", crUpArrow},
      {"crHourGlass", crHourGlass},
      {"crNo", crNo},
      {"crAppStart", crAppStart},
      {"crHelp", crHelp},
      {"crHandPoint", crHandPoint},
      {"crSizeAll", crSizeAll},
      {"mrNone", mrNone},
      {"mrOk", mrOk},
      {"mrCancel", mrCancel},
      {"mrAbort", mrAbort},
      {"mrRetry", mrRetry},
      {"mrIgnore", mrIgnore},
      {"mrYes", mrYes},
      {"mrNo", mrNo},
      {"mrAll", mrAll},
      {"mrNoToAll", mrNoToAll},
      {"mrYesToAll", mrYesToAll},
  });
}

} // namespace

void RegisterControlClasses() {
  // Later calls return at once, so start-up code and forms may each call this.
  static bool registered = false;
  if (registered)
    return;
  registered = true;
  // TFont and the constant names come first; TControl publishes a Font object below.
  RegisterGraphicsNames();
  using C = TControl;
  // Each of these classes is registered after the base it names.
  RegisterPublishedClass<TControl, TComponent>(
      "TControl", {
                      Published::Integer("Left", &C::Left, &C::SetLeft),
                      Published::Integer("Top", &C::Top, &C::SetTop),
                      Published::Integer("Width", &C::Width, &C::SetWidth),
                      Published::Integer("Height", &C::Height, &C::SetHeight),
                      Published::String("Caption", &C::Caption, &C::SetCaption),
                      Published::String("Text", &C::Text, &C::SetText),
                      Published::Boolean("Enabled", &C::Enabled, &C::SetEnabled),
                      Published::Boolean("Visible", &C::Visible, &C::SetVisible),
                      Published::Integer("Color", &C::Color, &C::SetColor),
                      Published::Boolean("ParentColor", &C::ParentColor, &C::SetParentColor),
                      Published::Object("Font", &C::Font),
                      Published::Boolean("ParentFont", &C::ParentFont, &C::SetParentFont),
                      Published::Integer("Cursor", &C::Cursor, &C::SetCursor),
                      Published::Event("OnClick", &C::OnClick, &C::SetOnClick),
                      Published::Event("OnDblClick", &C::OnDblClick),
                      Published::Event("OnMouseEnter", &C::OnMouseEnter),
                      Published::Event("OnMouseLeave", &C::OnMouseLeave),
                  });
  using W = TWinControl;
  RegisterPublishedClass<TWinControl, TControl>(
      "TWinControl", {
                         Published::Integer("TabOrder", &W::TabOrder, &W::SetTabOrder),
                         Published::Boolean("TabStop", &W::TabStop, &W::SetTabStop),
                         Published::String("ImeName", &W::ImeName, &W::SetImeName),
                     });
  // Both add no properties of their own; they take their parents'.
  RegisterPublishedClass<TGraphicControl, TControl>("TGraphicControl", {});
  RegisterPublishedClass<TCustomControl, TWinControl>("TCustomControl", {});
  // The module registrations come after the base classes their controls derive from.
  RegisterStdControls();
  RegisterButtons();
  RegisterExtControls();
  RegisterComCtrls();
  RegisterListViews();
  RegisterDialogs();
  RegisterMenus();
  RegisterForms();
}
