// Intrusive reference counting and the per-frame release pool.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

/// Base of every engine object with shared ownership. A new object starts with one reference;
/// `autorelease` hands that reference to the release pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Queues one release for the end of the current frame. Returns this.
    Ref* autorelease();
    /// Current number of references.
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

/// Holds the objects queued by `autorelease` and releases them when drained (the director drains it
/// once at the end of every frame).
class AutoreleasePool {
public:
    /// The process-wide pool.
    static AutoreleasePool& getInstance();
    /// Queues one release of `object`.
    void addObject(Ref* object);
    /// Releases every queued object (objects queued while draining are released too).
    void clear();
    /// Number of queued releases.
    size_t size() const { return objects_.size(); }
    /// True when `object` has a queued release.
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

/// Smart pointer that retains what it holds; for engine objects kept outside the scene graph.
template <class T> class RefPtr {
public:
    /// Holds nothing.
    RefPtr() = default;
    /// Holds and retains `p` (may be null). Implicit, so a `create` result can be held directly.
    // cppcheck-suppress noExplicitConstructor
    RefPtr(T* p) : p_(p) { // NOLINT(google-explicit-constructor)
        if (p_) p_->retain();
    }
    /// Shares what `o` holds (one more reference).
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    /// Takes over what `o` holds.
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    /// Releases what it holds.
    ~RefPtr() {
        if (p_) p_->release();
    }
    /// Shares what `o` holds, releasing the previous object. Retaining before releasing makes
    /// self-assignment safe without a check.
    RefPtr& operator=(const RefPtr& o) { // NOLINT(bugprone-unhandled-self-assignment)
        T* p = o.p_;
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
        return *this;
    }
    /// Takes over what `o` holds, releasing the previous object.
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (p_) p_->release();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    /// Holds and retains `p`, releasing the previous object.
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    /// Holds and retains `p` (default: nothing), releasing the previous object.
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    /// The object held, or null.
    T* get() const { return p_; }
    /// Member access on the object held (which must not be null).
    T* operator->() const { return p_; }
    /// The object held (which must not be null).
    T& operator*() const { return *p_; }
    /// True when holding an object.
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace eng
