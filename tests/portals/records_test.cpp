// The portal list: order by position, records copied by value, title buffers owned by the
// list and freed by a clear or a release.

#include "portals/records.h"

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

TEST(PortalList, appendedRecordsKeepTheirOrder) {
    PortalList list;
    appendPortal(list, makeRecord(10.0f, 11.0f));
    appendPortal(list, makeRecord(20.0f, 21.0f));
    appendPortal(list, makeRecord(10.0f, 11.0f)); // a duplicate stays, at its own place

    ASSERT_EQ(portalCount(list), 3u);
    EXPECT_EQ(portalAt(list, 0).first.position.x, 10.0f);
    EXPECT_EQ(portalAt(list, 1).first.position.x, 20.0f);
    EXPECT_EQ(portalAt(list, 1).second.position.x, 21.0f);
    EXPECT_EQ(portalAt(list, 2).first.position.x, 10.0f);
}

TEST(PortalList, appendCopiesTheRecordAndSharesItsTitleAddresses) {
    PortalList list;
    const char* firstTitle = "Camp";
    const char* secondTitle = "Town";
    PortalRecord record = makeRecord(1.0f, 2.0f, firstTitle, secondTitle);
    appendPortal(list, record);

    record.first.position.x = 99.0f; // the caller's copy changes; the list's does not
    record.second.title = "Other";

    const PortalRecord& stored = portalAt(list, 0);
    EXPECT_EQ(stored.first.position.x, 1.0f);
    EXPECT_EQ(stored.first.position.y, 1.0f);
    EXPECT_EQ(stored.first.position.z, 2.0f);
    EXPECT_EQ(stored.second.position.x, 2.0f);
    EXPECT_EQ(stored.second.position.y, 3.0f);
    EXPECT_EQ(stored.second.position.z, 4.0f);
    EXPECT_EQ(stored.first.title, firstTitle);
    EXPECT_EQ(stored.second.title, secondTitle);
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

TEST(PortalList, appendAfterClearStartsAtPositionZero) {
    PortalList list;
    appendPortal(list, makeOwnedRecord(list, 1.0f, "Old", "Old2"));
    clearPortals(list);
    appendPortal(list, makeOwnedRecord(list, 5.0f, "New", "New2"));

    ASSERT_EQ(portalCount(list), 1u);
    EXPECT_EQ(portalAt(list, 0).first.position.x, 5.0f);
    EXPECT_STREQ(portalAt(list, 0).first.title, "New");
    EXPECT_STREQ(portalAt(list, 0).second.title, "New2");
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
