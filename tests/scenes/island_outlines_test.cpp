// Every value of the island outlines: a checksum of each table, worked out
// from the published point lists apart from this code, so that one changed
// number anywhere in an outline shows.
#include "scenes/island_outlines.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// FNV-1a over x, y and z of every point in table order, each as two bytes,
// low byte first.
std::uint32_t Checksum(const IslandOutline& outline)
{
    std::uint32_t hash = 2166136261u;
    for (int j = 0; j < outline.pointCount; ++j) {
        const Point3& p = outline.points[j];
        for (short value : {p.x, p.y, p.z}) {
            for (int byte = 0; byte < 2; ++byte) {
                hash ^= (std::uint16_t(value) >> (8 * byte)) & 0xFF;
                hash *= 16777619u;
            }
        }
    }
    return hash;
}

TEST(IslandOutlinesTest, EveryPointIsThePublishedOne)
{
    const struct {
        const char* name;
        short points;
        std::uint32_t checksum;
    } expected[islandCount] = {
        {"Hokkaido", 75, 0xFDE5C2ABu},
        {"Shikoku", 37, 0x58932B56u},
        {"Kyushu", 78, 0x0630C6DCu},
        {"Honshu", 140, 0x8E2906B9u},
    };
    for (int index = 0; index < islandCount; ++index) {
        SCOPED_TRACE(expected[index].name);
        ASSERT_EQ(islandOutlines[index].pointCount, expected[index].points);
        EXPECT_EQ(Checksum(islandOutlines[index]), expected[index].checksum);
    }
}

}  // namespace
