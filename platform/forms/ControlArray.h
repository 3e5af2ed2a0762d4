#pragma once
// A control array: elements of one kind under one name, addressed by a sparse
// Index (0, 1, 2, 99 …). Design-time elements are added in the form's
// constructor; elements loaded while the form runs (the Load statement) go
// away when it unloads. A handler connected through the array receives the
// element's Index as its first argument:
//
//   forms::ControlArray<forms::CommandButton> cmdMenu{*this, "cmdMenu"};
//   ...
//   cmdMenu.add(0).setCaption("入力");
//   cmdMenu.add(99).setCaption("終了");
//   cmdMenu.connect(&forms::Control::Click, [this](std::int16_t index) { cmdMenu_Click(index); });
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"

namespace forms {

template <class T>
class ControlArray : public DesignParticipant {
  public:
    ControlArray(Form& form, std::string name, Control* container = nullptr)
        : form_(form), name_(std::move(name)), container_(container) {
        form_.registerParticipant(this);
    }
    ~ControlArray() override { form_.unregisterParticipant(this); }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& name() const { return name_; }

    // A design-time element (in the form's constructor), or the Load
    // statement while the form is loaded: the new element copies nothing and
    // starts hidden, as loaded elements do.
    T& add(std::int16_t index, Control* container = nullptr) {
        if (items_.count(index)) throw Error(kErrInvalidCall, name_ + ": element exists");
        auto item = makeElement(index, container ? container : container_);
        T& ref = *item;
        items_.emplace(index, std::move(item));
        if (form_.loaded()) {
            runtimeLoaded_.push_back(index);
            ref.setVisible(false);
            ref.formLoaded();
            runtime().backend().controlAdded(ref);
        }
        for (const auto& bind : binders_) bind(ref);
        return ref;
    }
    // The Unload statement for an element loaded at run time.
    void remove(std::int16_t index) {
        std::erase(runtimeLoaded_, index);
        items_.erase(index);
    }

    bool exists(std::int16_t index) const { return items_.count(index) != 0; }
    // The element; a missing one is runtime error 340.
    T& operator()(std::int16_t index) const {
        auto it = items_.find(index);
        if (it == items_.end())
            throw Error(kErrNoArrayElement,
                        name_ + "(" + std::to_string(index) + "): no such element");
        return *it->second;
    }
    T& operator[](std::int16_t index) const { return (*this)(index); }
    int count() const { return static_cast<int>(items_.size()); }
    std::int16_t lbound() const { return items_.empty() ? 0 : items_.begin()->first; }
    std::int16_t ubound() const { return items_.empty() ? 0 : items_.rbegin()->first; }
    std::vector<std::int16_t> indexes() const {
        std::vector<std::int16_t> out;
        for (const auto& [i, _] : items_) out.push_back(i);
        return out;
    }
    // Elements in Index order.
    std::vector<T*> elements() const {
        std::vector<T*> out;
        for (const auto& [_, item] : items_) out.push_back(item.get());
        return out;
    }

    // Connects handler(Index, args…) to event `ev` of every element, present
    // and future.
    template <class Base, class... Args, class F>
    void connect(Event<Args...> Base::*ev, F handler) {
        auto bind = [ev, handler](T& element) {
            const std::int16_t index = element.index();
            (element.*ev).connect([handler, index](Args... args) { handler(index, args...); });
        };
        for (auto& [_, item] : items_) bind(*item);
        binders_.push_back(bind);
    }

    void restoreDesign() override {
        for (std::int16_t index : runtimeLoaded_) items_.erase(index);
        runtimeLoaded_.clear();
    }

  private:
    std::unique_ptr<T> makeElement(std::int16_t index, Control* container) {
        if constexpr (std::is_constructible_v<T, Form&, Control*, std::string, std::int16_t>)
            return std::make_unique<T>(form_, container, name_, index);
        else
            return std::make_unique<T>(form_, name_, index);
    }

    Form& form_;
    std::string name_;
    Control* container_;
    std::map<std::int16_t, std::unique_ptr<T>> items_;
    std::vector<std::int16_t> runtimeLoaded_;
    std::vector<std::function<void(T&)>> binders_;
};

}  // namespace forms
