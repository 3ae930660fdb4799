/*
 * Runs FindGrowth over short hand-made sample lists and compares the whole list of messages, so
 * their wording, order and number all matter. One pair of bounds serves every case.
 */
#include "bench/soak/soak_samples.h"

#include <gtest/gtest.h>

namespace soak {
namespace {

// Sizes are given in KiB and stored in bytes; object counts other than Dc keep their defaults.
Sample At(std::uint64_t ticks, int dcs, std::size_t residentKib, std::size_t heapKib) {
    Sample s;
    s.ticks = ticks;
    s.objects.live[std::size_t(plat::ObjectKind::Dc)] = dcs;
    s.residentBytes = residentKib * 1024;
    s.heapBytes = heapKib * 1024;
    return s;
}

TEST(SoakSamplesTest, GrowthAfterTheFirstSampleIsNamed) {
    // Heap going from 500 to 510 KiB sits exactly on the bound and passes, while 511 is reported
    // as 11. Resident size peaking at 1150 is reported as 150, though it ends at 1101.
    const Bounds bounds{100 * 1024, 10 * 1024};
    const struct {
        const char* what;
        std::vector<Sample> samples;
        std::vector<std::string> growth;
    } cases[] = {
        {"within the bounds, and falling", {At(100, 3, 1000, 500), At(200, 3, 1100, 510), At(300, 3, 900, 400)}, {}},
        {"a context more, even if it goes again",
         {At(100, 3, 1000, 500), At(200, 4, 1000, 500), At(300, 3, 1000, 500)},
         {"objects at tick 200: Dc=4, after the warm-up: Dc=3"}},
        {"a context less",
         {At(100, 3, 1000, 500), At(200, 2, 1000, 500)},
         {"objects at tick 200: Dc=2, after the warm-up: Dc=3"}},
        {"resident size past its bound, at its highest",
         {At(100, 3, 1000, 500), At(200, 3, 1150, 500), At(300, 3, 1101, 500)},
         {"resident memory grew by 150 KiB, more than 100 KiB"}},
        {"heap past its bound",
         {At(100, 3, 1000, 500), At(200, 3, 1000, 511)},
         {"heap in use grew by 11 KiB, more than 10 KiB"}},
    };
    for (const auto& c : cases) {
        // Names the failing row in the test's output.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindGrowth(c.samples, bounds), c.growth);
    }
}

}  // namespace
}  // namespace soak
