#pragma once

#include <unknwn.h>

#include <utility>

namespace platform {

// Holds one reference to a COM object and releases it when it goes.
template <typename T> class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (object_ != nullptr)
            object_->Release();
    }

    T* operator->() const noexcept { return object_; }
    T* Get() const noexcept { return object_; }
    // The address to receive a new object, as COM's creating functions want it.
    T** Receive() noexcept { return &object_; }

private:
    T* object_ = nullptr;
};

} // namespace platform
