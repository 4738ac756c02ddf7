// Components: ownership, names and the liveness token.
#include "vcl_classes.h"
#include "vcl_reader.h"

TComponent::TComponent(TComponent *AOwner) : Self(std::make_shared<TComponent *>(this)) {
    if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    MarkDestroying();
    // Last first, as each removes itself from the list.
    while (!Components.empty()) delete Components.back();
    if (Owner != nullptr) Owner->RemoveComponent(this);
    *Self = nullptr;
}

void TComponent::MarkDestroying() {
    if (Destroying) return;
    Destroying = true;
    for (TComponent *c : Components) c->MarkDestroying();
}

void TComponent::SetName(const String &name) {
    if (SameText(name, Name)) {
        Name = name;
        return;
    }
    if (Owner != nullptr && !name.empty() && Owner->FindComponent(name) != nullptr)
        throw EInvalidOperation("A component named " + name + " already exists");
    Name = name;
}

TComponent *TComponent::GetComponent(int index) const {
    if (index < 0 || (size_t)index >= Components.size()) return nullptr;
    return Components[(size_t)index];
}

TComponent *TComponent::FindComponent(const String &name) const {
    if (name.empty()) return nullptr;
    for (TComponent *c : Components)
        if (SameText(c->Name, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *c) {
    if (c == nullptr || c->Owner == this) return;
    if (c->Owner != nullptr) c->Owner->RemoveComponent(c);
    Components.push_back(c);
    c->Owner = this;
}

void TComponent::RemoveComponent(TComponent *c) {
    for (auto it = Components.begin(); it != Components.end(); ++it) {
        if (*it == c) {
            Components.erase(it);
            c->Owner = nullptr;
            return;
        }
    }
}

bool TComponent::GetPropText(const String &prop, String &value) const {
    if (prop == "Name") {
        value = Name;
        return true;
    }
    if (prop == "ClassName") {
        value = ClassName();
        return true;
    }
    if (prop == "ComponentCount") {
        value = IntToStr((long long)Components.size());
        return true;
    }
    return false;
}

bool TComponent::SetProp(const String &prop, const TPropArgs &args, TFormReader &reader) {
    (void)prop, (void)args, (void)reader;
    return false;
}
