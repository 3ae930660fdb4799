// The forwarding backend: every hook reaches the inner backend with its own
// arguments, and its results come back, each from the hook asked.
#include "platform/backend/forwarding_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using plat::Backend;
using plat::InputEvent;

// Says what it was asked, and answers each hook with a value of its own.
class Recorder final : public Backend {
public:
    // The log is the test's own and is taken by reference, so the test can read it while the
    // recorder sits inside the forwarding backend. It has to outlive the recorder.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}

    // The five plain getters answer 640, 480, 1234, 11 and 22, all different, so a hook forwarded
    // to the wrong getter fails the test.
    int screenWidth() const override { return 640; }
    int screenHeight() const override { return 480; }
    std::uint32_t now() override { return 1234; }
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override {
        // A missing deadline is logged as "-", which keeps it apart from a deadline of 0.
        log_.push_back("waitEvent " + (deadline ? std::to_string(*deadline) : std::string("-")));
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.key = 65;
        return e;
    }
    int cursorX() override { return 11; }
    int cursorY() override { return 22; }
    void warpCursor(int x, int y) override { log_.push_back("warpCursor " + Pair(x, y)); }
    void showCursor(bool visible) override { log_.push_back("showCursor " + std::to_string(visible)); }
    void present(std::span<const plat::TopLevelView> views) override {
        // Logs the number of views and the first view's window. An empty span must not be indexed,
        // so it logs 0 there.
        log_.push_back("present " + Pair(int(views.size()), views.empty() ? 0 : views[0].window));
    }
    void setTextInput(bool on) override { log_.push_back("setTextInput " + std::to_string(on)); }
    bool playSound(const plat::PcmSound& sound) override {
        log_.push_back("playSound " + Pair(sound.sampleRate, int(sound.samples.size())));
        // The answer depends on the argument, so the test can see both results come back.
        return sound.sampleRate == 22050;
    }
    void stopSound() override { log_.push_back("stopSound"); }

private:
    static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    std::vector<std::string>& log_;
};

TEST(ForwardingBackend, EveryHookReachesTheInnerBackend) {
    std::vector<std::string> log;
    plat::ForwardingBackend<Recorder> forwarding(log);
    Backend& b = forwarding;

    EXPECT_EQ(b.screenWidth(), 640);
    EXPECT_EQ(b.screenHeight(), 480);
    EXPECT_EQ(b.now(), 1234u);
    EXPECT_EQ(b.cursorX(), 11);
    EXPECT_EQ(b.cursorY(), 22);
    const auto event = b.waitEvent(99);
    // Stops here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(event);
    EXPECT_EQ(event->key, 65);
    b.waitEvent(std::nullopt);
    b.warpCursor(3, 4);
    b.showCursor(false);
    plat::TopLevelView view;
    view.window = 7;
    b.present({&view, 1});
    b.setTextInput(true);
    const std::uint8_t samples[4] = {};
    EXPECT_TRUE(b.playSound({1, 8, 22050, samples}));
    // Hands over two of the four samples at another rate: the log gets "11025,2" and the answer is
    // false.
    EXPECT_FALSE(b.playSound({1, 8, 11025, {samples, 2}}));
    b.stopSound();

    // ElementsAre wants exactly these nine entries in this order. The getters log nothing.
    EXPECT_THAT(log, ElementsAre("waitEvent 99", "waitEvent -", "warpCursor 3,4", "showCursor 0", "present 1,7",
                                 "setTextInput 1", "playSound 22050,4", "playSound 11025,2", "stopSound"));
}

}  // namespace
