/*
 * Implements component ownership and naming. Each component has at most one owner, which keeps it
 * in a list, frees it on destruction, and keeps names among its children distinct regardless of
 * letter case. Free-notification links are stored in both partners' lists, so whichever is
 * destroyed first tells the other through Notification with opRemove. Notification passes insert
 * and remove notices down to every owned component. Name and Tag are published for form data.
 */
#include "framework/core/classes.h"
#include "framework/core/stringlist.h"
#include "framework/core/typinfo.h"

#include <algorithm>

namespace {

// Removes only the first match. FreeNotification checks for an entry before adding one, and
// InsertComponent ignores a component this owner already holds, so duplicates do not arise here.
void Erase(std::vector<TComponent *> &list, const TComponent *item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end())
    list.erase(it);
}

} // namespace

// Accepts ASCII letters, digits and underscore, with no digit first: "_a1" passes, while "1a",
// "a-b" and any non-ASCII byte fail.
bool IsValidIdent(const std::string &s) {
  if (s.empty())
    return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(s[0]))
    return false;
  return std::all_of(s.begin(), s.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent *owner) {
  if (owner != nullptr)
    owner->InsertComponent(this);
}

// Sets csDestroying before any notice goes out. Partners are then told and owned components freed.
// Only at the end is this component taken out of its owner's list, which sends the owner an
// opRemove for it.
TComponent::~TComponent() {
  state_ |= csDestroying;
  RemoveNotifyLinks();
  DestroyComponents();
  if (owner_ != nullptr)
    owner_->RemoveComponent(this);
}

void TComponent::RemoveNotifyLinks() {
  // Each partner is unlinked before it is told, so it cannot reach back into this list.
  while (!freeNotifies_.empty()) {
    TComponent *other = freeNotifies_.back();
    freeNotifies_.pop_back();
    Erase(other->freeNotifies_, this);
    other->Notification(this, TOperation::opRemove);
  }
}

// An index outside 0 to ComponentCount()-1 raises EComponentError, for example index 2 on an owner
// with two components.
TComponent *TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EComponentError("component index out of range (" + std::to_string(index) + ")");
  return components_[static_cast<size_t>(index)];
}

// An empty name never matches, so unnamed components are never found and never clash.
TComponent *TComponent::FindComponent(const std::string &name) const {
  if (name.empty())
    return nullptr;
  for (TComponent *c : components_)
    if (AnsiSameText(c->name_, name))
      return c;
  return nullptr;
}

// Inserting a component this owner already holds is ignored. A name already used among this
// owner's components raises before the component leaves its old owner, so a failed insert changes
// nothing.
void TComponent::InsertComponent(TComponent *component) {
  if (component == nullptr || component->owner_ == this)
    return;
  ValidateRename(component->name_);
  if (component->owner_ != nullptr)
    component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, TOperation::opInsert);
}

// The owner is notified while the component is still in its list, so the notice also reaches the
// component itself through the loop in Notification.
void TComponent::RemoveComponent(TComponent *component) {
  if (component == nullptr || component->owner_ != this)
    return;
  Notification(component, TOperation::opRemove);
  Erase(components_, component);
  component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  // Unlinked before it is freed, so the child does not call back into a half-destroyed owner.
  while (!components_.empty()) {
    TComponent *last = components_.back();
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

void TComponent::ValidateRename(const std::string &name) const {
  if (name.empty())
    return;
  if (TComponent *existing = FindComponent(name))
    throw EComponentError("A component named " + existing->name_ + " already exists");
}

// A change in letter case alone, "button1" to "Button1", skips the owner's check, which would
// otherwise find this component under its old name and raise.
void TComponent::SetName(const std::string &name) {
  if (name == name_)
    return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("\"" + name + "\" is not a valid component name");
  if (owner_ != nullptr && !AnsiSameText(name, name_))
    owner_->ValidateRename(name);
  name_ = name;
}

void TComponent::Loaded() {
  state_ &= ~csLoading;
}

// An opRemove also drops any free-notification link with the removed component.
void TComponent::Notification(TComponent *component, TOperation operation) {
  if (operation == TOperation::opRemove && component != nullptr)
    RemoveFreeNotification(component);
  // A copy: a handler may free or insert components while the notice travels.
  std::vector<TComponent *> owned = components_;
  // Components freed or removed by an earlier handler are skipped. Ones inserted during the loop
  // are not in the copy and get no notice.
  for (TComponent *c : owned)
    if (std::find(components_.begin(), components_.end(), c) != components_.end())
      c->Notification(component, operation);
}

// Links both ways at once and skips entries that already exist, so calling twice leaves a single
// link. Null or the component itself does nothing.
void TComponent::FreeNotification(TComponent *component) {
  if (component == nullptr || component == this)
    return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
    freeNotifies_.push_back(component);
  if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
      component->freeNotifies_.end())
    component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *component) {
  if (component == nullptr)
    return;
  Erase(freeNotifies_, component);
  Erase(component->freeNotifies_, this);
}

void TComponent::SetParentComponent(TComponent * /*parent*/) {}

bool TComponent::ReadBinaryProperty(const std::string & /*name*/, TStream & /*stream*/) {
  return false;
}

void RegisterComponentClass() {
  RegisterPublishedClass<TComponent>(
      "TComponent", {
                        Published::String("Name", &TComponent::Name, &TComponent::SetName),
                        Published::Integer("Tag", &TComponent::Tag, &TComponent::SetTag),
                    });
}
