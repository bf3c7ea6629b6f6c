// A lightning bubble cut loose while its row is out of physics (no body) must not hang the rules.
#include "KindsTestSupport.h"

namespace specialstest {

TEST_F(SpecialsTest, ALooseLightningBubbleWithoutABodyFallsInsteadOfGoingOffForEver) {
    MapLayer* map = startLevel(kLooseLightning);
    ASSERT_NE(map, nullptr);
    Bubble* lightning = map->getBubble(2, 5);
    Bubble* link = map->getBubble(1, 5);
    ASSERT_NE(lightning, nullptr);
    ASSERT_NE(link, nullptr);
    // Rows far above the lowest one lose their bodies; this one is made so by hand.
    lightning->concealBody();
    ASSERT_EQ(lightning->GetBody(), nullptr);

    RemoveLogic* rules = map->getRemoveLogic();
    rules->removeBubble(link);
    rules->FallBubble(rules->checkFallBubble());

    EXPECT_EQ(map->getBubble(2, 5), nullptr) << "the loose lightning bubble left its cell";
    EXPECT_TRUE(lightning->getIsfall());
    EXPECT_NE(map->getBubble(0, 5), nullptr) << "the row-0 bubble stays";
    step(120);
}

} // namespace specialstest
