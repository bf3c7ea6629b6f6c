// Cloud covers on shipped level 7, with the shipped pictures: every cover sits centred over its bubble.
#include "KindsTestSupport.h"

namespace {

// Plays one shipped level from the project's own Resources folder instead of the small fixtures,
// then compares where each covered bubble's picture and its cover end up on screen.
class ShippedCoverTest : public specialstest::SpecialsTest {
protected:
    std::string resourceRoot() const override {
        return (std::filesystem::path(SHOOTPOP_TEST_FIXTURES).parent_path().parent_path() / "Resources")
            .string();
    }
};

TEST_F(ShippedCoverTest, EveryCloudOfLevelSevenIsCentredOnItsBubble) {
    MapLayer* map = startLevel(7);
    ASSERT_NE(map, nullptr);
    int covers = 0;
    for (Bubble* bubble : map->getPlacedBubbles()) {
        if (!bubble->getIsFunction()) continue;
        ++covers;
        eng::Node* picture = bubble->getPicture();
        eng::Node* cover = bubble->getCoverPicture();
        ASSERT_NE(cover, nullptr);
        ASSERT_GT(picture->getContentSize().width, 0.f) << "a real picture, so a misplaced cover shows";
        // Both points are taken in world space, so they can be compared even if the two pictures
        // hang under different parents.
        const eng::Vec2 bubbleCentre = picture->convertToWorldSpaceAR(eng::Vec2());
        const eng::Vec2 coverCentre = cover->convertToWorldSpaceAR(eng::Vec2());
        EXPECT_NEAR(coverCentre.x, bubbleCentre.x, 0.01f)
            << bubble->getRowIndex() << "," << bubble->getColumnIndex();
        EXPECT_NEAR(coverCentre.y, bubbleCentre.y, 0.01f)
            << bubble->getRowIndex() << "," << bubble->getColumnIndex();
    }
    // The exact count keeps the loop from passing without having checked a single cover.
    EXPECT_EQ(covers, 9);
}

} // namespace
