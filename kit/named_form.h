// A form whose items carry names of the caller's own (an enumeration), so that code reaches
// an item by what it is rather than by its place in the tab order.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/form.h"

namespace kit {

template <typename Name>
struct NamedItem {
  Name name;
  ItemSpec item;
};

template <typename Name>
class NamedForm : public Form {
 public:
  NamedForm(Ui& ui, const std::vector<NamedItem<Name>>& items, FormOptions options = {})
      : Form(ui, PlainItemsOf(items), std::move(options)), names_(NamesOf(items)) {}

  using Form::setActive;
  using Form::setValue;
  using Form::value;

  // The item's place in the tab order. A name the form does not have is a fault of the
  // caller's table and throws std::out_of_range.
  std::size_t at(Name name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) throw std::out_of_range("the form has no item of that name");
    return static_cast<std::size_t>(found - names_.begin());
  }

  // A key-pressed hook for the options of a named form: the form it is given is this one,
  // so that the hook reaches the items by name.
  static FormOptions::KeyPressed Hook(std::function<void(NamedForm& self, int key)> hook) {
    return
        [hook = std::move(hook)](Form& self, int key) { hook(static_cast<NamedForm&>(self), key); };
  }

  const std::string& value(Name name) const { return value(at(name)); }
  void setValue(Name name, std::string text) { setValue(at(name), std::move(text)); }
  void setActive(Name name, bool active) { setActive(at(name), active); }

 private:
  static std::vector<ItemSpec> PlainItemsOf(const std::vector<NamedItem<Name>>& items) {
    std::vector<ItemSpec> plain;
    for (const NamedItem<Name>& named : items) plain.push_back(named.item);
    return plain;
  }
  static std::vector<Name> NamesOf(const std::vector<NamedItem<Name>>& items) {
    std::vector<Name> names;
    for (const NamedItem<Name>& named : items) names.push_back(named.name);
    return names;
  }

  std::vector<Name> names_;
};

}  // namespace kit
