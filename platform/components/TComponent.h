// SPDX-License-Identifier: MIT
// The base of every component: an owner destroys the components it owns, newest first.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(std::size_t(index)).get(); }

    // Creates a component owned by this one. Nothing is registered when the constructor throws.
    template <class T, class... Args>
    T& CreateComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& created = *component;
        components_.push_back(std::move(component));
        return created;
    }

protected:
    // Destroys the owned components now, newest first; subclasses whose own state the
    // components depend on call it first thing in their destructor.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::string name_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
