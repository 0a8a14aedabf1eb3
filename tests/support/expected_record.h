// What a loaded portal record should hold, and a check of a record against it that tells
// apart the sign of zero and not-a-number, and catches a title running past its buffer.
#pragma once

#include "portals/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace support {

struct ExpectedRecord {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    float z2 = 0.0f;
    std::string title = " ";
    std::string title2 = " ";
};

// Same value, same sign of zero, or both not-a-number.
inline bool sameNumber(double actual, double expected) {
    if (std::isnan(expected)) {
        return std::isnan(actual);
    }
    return actual == expected && std::signbit(actual) == std::signbit(expected);
}

// The title is a terminated text inside its buffer.
inline std::string titleText(const char* title) {
    const void* end = std::memchr(title, '\0', titleBufferSize);
    EXPECT_NE(end, nullptr) << "title runs past its buffer";
    return end == nullptr ? std::string() : std::string(title);
}

inline void expectRecord(const PortalRecord& record, const ExpectedRecord& expected) {
    EXPECT_PRED2(sameNumber, record.first.position.x, expected.x);
    EXPECT_PRED2(sameNumber, record.first.position.y, expected.y);
    EXPECT_PRED2(sameNumber, record.first.position.z, expected.z);
    EXPECT_PRED2(sameNumber, record.second.position.x, expected.x2);
    EXPECT_PRED2(sameNumber, record.second.position.y, expected.y2);
    EXPECT_PRED2(sameNumber, record.second.position.z, expected.z2);
    ASSERT_NE(record.first.title, nullptr);
    ASSERT_NE(record.second.title, nullptr);
    EXPECT_EQ(titleText(record.first.title), expected.title);
    EXPECT_EQ(titleText(record.second.title), expected.title2);
}

} // namespace support
