// The segment table: row i is bit i of the code byte, served by
// Command(i+1) with its caption; only the point is a shape, coloured
// through its fill.
#include "segmenttable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using segments::ColourProperty;
using segments::kSegmentTable;

// Row i is bit i of the code byte and is served by Command(i+1); only the
// point is a shape, coloured through its fill.
TEST(SegmentTable, RowsAreTheBitsOfTheCodeByteInButtonOrder) {
    // The segments and their buttons' captions, as the window shows them.
    const char* const names[][2] = {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"},
                                    {"e", "e"}, {"f", "f"}, {"g", "g"}, {"tp", "tp."}};
    ASSERT_EQ(std::size(names), kSegmentTable.size());
    for (std::size_t row = 0; row < kSegmentTable.size(); ++row) {
        const auto& segment = kSegmentTable[row];
        SCOPED_TRACE(std::string(segment.segment));
        EXPECT_EQ(segment.segment, names[row][0]);
        EXPECT_EQ(segment.caption, names[row][1]);
        EXPECT_EQ(segment.weight, 1 << row);
        EXPECT_EQ(segment.button, "Command" + std::to_string(row + 1));
        const bool point = row == 7;
        EXPECT_EQ(segment.element,
                  point ? std::string("Shape1") : "Line" + std::to_string(row + 1));
        EXPECT_EQ(segment.property,
                  point ? ColourProperty::FillColor : ColourProperty::BorderColor);
    }
}
