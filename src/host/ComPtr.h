#pragma once
// Holds one reference to an interface: AddRef on copy, Release on reset and destruction.
#include "host/IInterface.h"

#include <utility>

namespace host {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to aPtr.
    explicit ComPtr(T* aPtr) : FPtr(aPtr)
    {
        if (FPtr)
            FPtr->AddRef();
    }
    ComPtr(const ComPtr& aOther) : ComPtr(aOther.FPtr) {}
    ComPtr(ComPtr&& aOther) noexcept : FPtr(std::exchange(aOther.FPtr, nullptr)) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr aOther) noexcept
    {
        std::swap(FPtr, aOther.FPtr);
        return *this;
    }

    // Adopts a reference the caller already owns (as QueryInterface hands one out).
    static ComPtr Attach(T* aPtr)
    {
        ComPtr p;
        p.FPtr = aPtr;
        return p;
    }
    T* Detach() { return std::exchange(FPtr, nullptr); }

    void Reset()
    {
        if (T* p = std::exchange(FPtr, nullptr))
            p->Release();
    }

    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    T& operator*() const { return *FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.FPtr == b.FPtr; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.FPtr == nullptr; }

private:
    T* FPtr = nullptr;
};

// Asks aObject for the interface I by its identity; true and aResult set when it answers.
template <class I, class U>
bool Supports(U* aObject, ComPtr<I>& aResult)
{
    aResult.Reset();
    if (!aObject)
        return false;
    void* p = nullptr;
    if (!Succeeded(aObject->QueryInterface(I::IID, &p)) || !p)
        return false;
    aResult = ComPtr<I>::Attach(static_cast<I*>(p));
    return true;
}

template <class I, class U>
bool Supports(const ComPtr<U>& aObject, ComPtr<I>& aResult)
{
    return Supports(aObject.Get(), aResult);
}

template <class I, class U>
bool Supports(U* aObject)
{
    ComPtr<I> unused;
    return Supports(aObject, unused);
}

} // namespace host
