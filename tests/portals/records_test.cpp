// The portal list: order by position, records copied by value, title buffers owned by the
// list and freed by a clear or a release.

#include "portals/records.h"
#include "support/expected_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

PortalRecord makeRecord(float firstX, float secondX, const char* firstTitle = "a",
                        const char* secondTitle = "b") {
    PortalRecord record;
    record.first.position = WorldPosition{firstX, 1.0f, 2.0f};
    record.first.title = firstTitle;
    record.second.position = WorldPosition{secondX, 3.0f, 4.0f};
    record.second.title = secondTitle;
    return record;
}

// A record whose titles are buffers of the list, filled with the given texts.
PortalRecord makeOwnedRecord(PortalList& list, float firstX, const char* firstTitle,
                             const char* secondTitle) {
    char* first = allocateTitle(list);
    std::strcpy(first, firstTitle);
    char* second = allocateTitle(list);
    std::strcpy(second, secondTitle);
    return makeRecord(firstX, firstX + 1.0f, first, second);
}

} // namespace

// The list holds copies in append order, a duplicate at its own place, and passes the
// titles' addresses on as given (whoever made the title buffers keeps owning them).
TEST(PortalList, appendCopiesTheRecordInOrderAndSharesItsTitleAddresses) {
    PortalList list;
    const char* firstTitle = "Camp";
    const char* secondTitle = "Town";
    PortalRecord record = makeRecord(1.0f, 2.0f, firstTitle, secondTitle);
    appendPortal(list, record);
    appendPortal(list, makeRecord(20.0f, 21.0f));
    appendPortal(list, record);

    record.first.position.x = 99.0f; // the caller's copy changes; the list's do not
    record.second.title = "Other";

    ASSERT_EQ(portalCount(list), 3u);
    support::expectRecord(portalAt(list, 0), {1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 4.0f, "Camp", "Town"});
    support::expectRecord(portalAt(list, 1), {20.0f, 1.0f, 2.0f, 21.0f, 3.0f, 4.0f, "a", "b"});
    support::expectRecord(portalAt(list, 2), {1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 4.0f, "Camp", "Town"});
    EXPECT_EQ(portalAt(list, 0).first.title, firstTitle);
    EXPECT_EQ(portalAt(list, 0).second.title, secondTitle);
}

TEST(PortalList, freshTitleBufferIsAllZeros) {
    PortalList list;
    char* used = allocateTitle(list);
    std::memset(used, 'x', titleBufferSize); // a neighbour full of text

    char* fresh = allocateTitle(list);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, used);
    for (std::size_t i = 0; i < 255; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fresh[i], '\0');
    }
}

TEST(PortalList, clearEmptiesTheListAndFreesItsTitles) {
    PortalList list;
    appendPortal(list, makeOwnedRecord(list, 1.0f, "Camp", "Town"));
    appendPortal(list, makeOwnedRecord(list, 2.0f, "Mill", "Lake"));

    clearPortals(list);

    EXPECT_EQ(portalCount(list), 0u);
    EXPECT_TRUE(list.titleBuffers.empty()); // a reload does not leak the dropped titles
}

TEST(PortalList, releaseFreesAllStorage) {
    PortalList list;
    appendPortal(list, makeOwnedRecord(list, 1.0f, "Camp", "Town"));

    releasePortals(list);

    EXPECT_EQ(portalCount(list), 0u);
    EXPECT_EQ(list.records.capacity(), 0u);
    EXPECT_TRUE(list.titleBuffers.empty());
    EXPECT_EQ(list.titleBuffers.capacity(), 0u);
}

TEST(PortalList, releaseOfListThatWasNeverFilledDoesNothing) {
    PortalList list;
    releasePortals(list);
    releasePortals(list);
    EXPECT_EQ(portalCount(list), 0u);
    EXPECT_EQ(list.records.capacity(), 0u);
}
