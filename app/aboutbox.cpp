/*
 * Shows the about window. The constructor loads the layout from the form resource and puts the
 * executable's MAINICON into the program picture. The web link opens a fixed address through the
 * shell and turns red while the mouse is over it, blue again when it leaves. Register publishes
 * the controls and handlers under the names the form data uses.
 */
#include "app/aboutbox.h"

#include "app/appseams.h"
#include "framework/core/typinfo.h"

TAboutBox::TAboutBox(TComponent *owner) : TForm(owner) {
  // Fills the component fields, ProgramIcon included, from the form data, so it must run before
  // any of them is used below.
  ReadFormResource();
  // The program's own icon, from the executable's resources.
  try {
    ProgramIcon->Picture()->Icon().LoadFromResourceName(GetModuleHandleA(nullptr), "MAINICON");
    ProgramIcon->Picture()->Changed();
  } catch (const EResNotFound &) {
    // A module without the icon shows an empty picture.
  }
}

void TAboutBox::WebLinkClick(TObject *) {
  AppShellExecute(Handle(), "Open", kAboutWebAddress, nullptr, nullptr, SW_SHOWNORMAL);
}

void TAboutBox::WebLinkMouseEnter(TObject *) {
  WebLink->Font()->SetColor(clRed);
}

void TAboutBox::WebLinkMouseLeave(TObject *) {
  WebLink->Font()->SetColor(clBlue);
}

void TAboutBox::Register() {
  using A = TAboutBox;
  // These names must match the form resource, because the form reader looks components and
  // handlers up by name; a handler left out of the method list cannot be bound to the link's
  // events.
  RegisterPublishedClass<TAboutBox, TForm>(
      "TAboutBox",
      {Published::Object("Panel1", &A::Panel1), Published::Object("ProgramIcon", &A::ProgramIcon),
       Published::Object("ProductName", &A::ProductName), Published::Object("Version", &A::Version),
       Published::Object("WebLink", &A::WebLink), Published::Object("Terms1", &A::Terms1),
       Published::Object("Terms2", &A::Terms2), Published::Object("OKButton", &A::OKButton)},
      {Published::Method("WebLinkClick", &A::WebLinkClick),
       Published::Method("WebLinkMouseEnter", &A::WebLinkMouseEnter),
       Published::Method("WebLinkMouseLeave", &A::WebLinkMouseLeave)});
}
