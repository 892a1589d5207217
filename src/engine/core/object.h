// Object and Ref<T>: the engine's identity and weak-reference model.
//
// Every scene object and component is an Object. Ownership is strictly a tree
// (a Scene owns its root objects, an object owns its components and children);
// everything else points at objects through Ref<T>, a weak reference that reads
// as empty from the moment its object is destroyed. A Ref may be held anywhere
// (a static "instance", a list, a callback target) without keeping anything
// alive, and asking it is always safe.
//
// Implementation: each Object owns a small control block (an "anchor") that
// holds a pointer back to the object and a count of Refs. Destroying the object
// clears the pointer; the last Ref (or the object, whichever goes last) frees
// the anchor. Main thread only; the counts are not atomic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct Anchor {
    Object* object;
    uint32_t refs;
};
inline void Retain(Anchor* a) {
    if (a) ++a->refs;
}
// Out of line: inlined where a Ref is copied beside a release, GCC 12 loses
// track of the count and warns of a use after free that cannot happen.
void Release(Anchor* a);
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once the object has been destroyed; its Refs read empty from then on.
    bool IsDestroyed() const { return anchor_->object == nullptr; }
    // A stable number for this object, unique within the process.
    uint64_t InstanceId() const { return id_; }
    // Used by the log to name a context object.
    virtual std::string DebugName() const;

    detail::Anchor* AnchorForRef() const { return anchor_; }

  protected:
    friend class World;
    // Turns every Ref to this object empty. Called by the engine when the
    // object's destruction takes effect, before its memory is released.
    void MarkDestroyed() { anchor_->object = nullptr; }

  private:
    detail::Anchor* anchor_;
    uint64_t id_;
};

// A weak reference to an Object of type T (or of a type derived from T).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? object->AnchorForRef() : nullptr) {
        if (object && object->IsDestroyed()) anchor_ = nullptr;
        detail::Retain(anchor_);
    }
    Ref(T& object) : Ref(&object) {}
    Ref(const Ref& other) : anchor_(other.anchor_) { detail::Retain(anchor_); }
    Ref(Ref&& other) noexcept : anchor_(other.anchor_) { other.anchor_ = nullptr; }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}
    ~Ref() { detail::Release(anchor_); }

    Ref& operator=(const Ref& other) {
        if (anchor_ != other.anchor_) {
            detail::Retain(other.anchor_);
            detail::Release(anchor_);
            anchor_ = other.anchor_;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::Release(anchor_);
            anchor_ = other.anchor_;
            other.anchor_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // The object, or nullptr once it has been destroyed (or when never set).
    T* Get() const {
        return (anchor_ && anchor_->object) ? static_cast<T*>(anchor_->object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        detail::Release(anchor_);
        anchor_ = nullptr;
    }

    // A Ref to the same object as another type, empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Identity: two Refs are equal when they were made from the same object
    // (a destroyed object's Refs stay equal to each other, and unequal to empty).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Identity() == other.Identity();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    const void* Identity() const { return anchor_; }

  private:
    detail::Anchor* anchor_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.Identity());
    }
};
