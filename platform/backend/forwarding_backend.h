// A backend that hands every hook to another one it holds, so that a backend
// which changes one or two things (the capture tool's headless screen that
// takes a picture on the first input, the soak's that only counts sounds)
// overrides only those. A hook added to Backend is added here, once.
#pragma once

#include <utility>

#include "platform/backend/backend.h"

namespace plat {

template <class Inner>
class ForwardingBackend : public Backend {
public:
    // Makes the inner backend from the arguments.
    template <class... Args>
    explicit ForwardingBackend(Args&&... args) : inner_(std::forward<Args>(args)...) {}

    int screenWidth() const override { return inner_.screenWidth(); }
    int screenHeight() const override { return inner_.screenHeight(); }
    std::uint32_t now() override { return inner_.now(); }
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override {
        return inner_.waitEvent(deadline);
    }
    int cursorX() override { return inner_.cursorX(); }
    int cursorY() override { return inner_.cursorY(); }
    void warpCursor(int x, int y) override { inner_.warpCursor(x, y); }
    void showCursor(bool visible) override { inner_.showCursor(visible); }
    void present(std::span<const TopLevelView> bottomToTop) override { inner_.present(bottomToTop); }
    void setTextInput(bool on) override { inner_.setTextInput(on); }
    bool playSound(const PcmSound& sound) override { return inner_.playSound(sound); }
    void stopSound() override { inner_.stopSound(); }

protected:
    Inner& inner() { return inner_; }
    const Inner& inner() const { return inner_; }

private:
    Inner inner_;
};

}  // namespace plat
