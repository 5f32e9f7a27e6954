/*
 * Gives the gadget test classes their behaviour and registers them, with their published
 * properties, methods and constants, so the form reader and property helpers can find them by
 * name. The static Log collects free, loaded and binary-read entries in the order they happen,
 * which lets tests check destruction, Loaded and binary reads. Fixtures clear the Log in SetUp.
 * RegisterGadgets is called again before many tests, relying on a repeated registration keeping
 * the first one, and it registers each class after its base.
 */
#include "tests/native/core/test_classes.h"
#include "framework/core/streams.h"

// This info serves both the Kind enumeration and the SmallSet set. An identifier's position is its
// ordinal and its bit.
const TEnumInfo GadgetKindInfo{"TGadgetKind", {"gkPlain", "gkFlat", "gkRaised"}};
// There are 22 identifiers, so a set of this type needs at least 22 bits of storage.
const TEnumInfo ControlTypeInfo{
    "TSkinControlType",
    {"xcMainMenu", "xcPopupMenu",   "xcMenuItem",   "xcToolbar",   "xcControlbar", "xcCombo",
     "xcCheckBox", "xcRadioButton", "xcProgress",   "xcScrollbar", "xcEdit",       "xcButton",
     "xcBitBtn",   "xcSpeedButton", "xcSpin",       "xcPanel",     "xcGroupBox",   "xcStatusBar",
     "xcTab",      "xcTrackBar",    "xcSystemMenu", "xcFastReport"}};

std::vector<std::string> TGadget::Log;

// The font and item list are created here and deleted in the destructor.
TGadget::TGadget(TComponent *owner)
    : TComponent(owner), font_(new TGadgetFont), items_(new TStringList) {}

// The name is logged before anything is freed, so tests can see which objects a failed read
// destroyed.
TGadget::~TGadget() {
  Log.push_back("free " + Name());
  delete font_;
  delete items_;
}

void TGadget::Loaded() {
  TComponent::Loaded();
  Log.push_back("loaded " + Name());
}

// Only Data is taken, and returning false leaves other names to the caller. The whole stream is
// copied, so Size is the byte count, and ReadBuffer is skipped when there are no bytes.
bool TGadget::ReadBinaryProperty(const std::string &name, TStream &stream) {
  if (name != "Data")
    return false;
  Log.push_back("binary at " + std::to_string(stream.Position()));
  Data.resize(static_cast<size_t>(stream.Size()));
  if (!Data.empty())
    stream.ReadBuffer(Data.data(), static_cast<int32_t>(Data.size()));
  return true;
}

// Clears Buddy when the component it names is removed, so Buddy never points at a freed component.
// The base handler runs first.
void TGadget::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == Buddy)
    Buddy = nullptr;
}

void RegisterGadgets() {
  RegisterPublishedClass<TGadgetFont>("TGadgetFont",
                                      {
                                          Published::Integer("Height", &TGadgetFont::Height),
                                          Published::String("Name", &TGadgetFont::Name),
                                      });
  // This must come before TGadgetForm's registration, because a class whose base is not registered
  // is refused.
  RegisterPublishedClass<TGadget, TComponent>(
      "TGadget", {
                     Published::Integer("Width", &TGadget::Width),
                     Published::Integer("Color", &TGadget::Color),
                     Published::Enumeration("Kind", GadgetKindInfo, &TGadget::Kind),
                     Published::Set("Controls", ControlTypeInfo, &TGadget::Controls),
                     Published::Set("SmallSet", GadgetKindInfo, &TGadget::SmallSet),
                     Published::Boolean("Enabled", &TGadget::Enabled),
                     Published::String("Caption", &TGadget::Caption),
                     Published::WideString("Hint", &TGadget::Hint),
                     Published::Object("Font", &TGadget::Font),
                     Published::Object("Items", &TGadget::Items),
                     Published::Object("Buddy", &TGadget::Buddy),
                     Published::Event("OnClick", &TGadget::OnClick),
                 });
  // The typed Button1 field makes a component of another class named Button1 an error. The two
  // methods are what event properties may name, though Paint's signature does not fit OnClick.
  RegisterPublishedClass<TGadgetForm, TGadget>(
      "TGadgetForm", {Published::Object("Button1", &TGadgetForm::Button1)},
      {Published::Method("Button1Click", &TGadgetForm::Button1Click),
       Published::Method("Paint", &TGadgetForm::Paint)});
  RegisterPublishedClass<TFixedGadget, TComponent>("TFixedGadget", {});
  RegisterPublishedClass<TPlainComponent, TComponent>("TPlainComponent", {});
  // Lets integer properties name these values in form text, as with Color = clBtnFace.
  RegisterIntegerConstants({{"clBtnFace", 0x8000000F}, {"clRed", 0x0000FF}});
}
