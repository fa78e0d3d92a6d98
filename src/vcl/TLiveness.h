#pragma once
// Lets a loop that runs handlers notice that one of them destroyed the object the loop belongs
// to: the loop keeps a token, which outlives the object and tells whether it still exists.
#include <memory>

namespace vcl {

class TLiveness {
public:
    TLiveness() : FAlive(std::make_shared<bool>(true)) {}
    ~TLiveness() { *FAlive = false; }
    TLiveness(const TLiveness&) = delete;
    TLiveness& operator=(const TLiveness&) = delete;

    std::shared_ptr<const bool> Token() const { return FAlive; }

private:
    std::shared_ptr<bool> FAlive;
};

} // namespace vcl
