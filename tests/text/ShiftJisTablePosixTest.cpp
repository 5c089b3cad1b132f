/*
 * Checks IsSjis0208 against the system's iconv SHIFT_JIS converter over every pair the project's
 * lead and trail tests accept, skipping when no such converter exists.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "text/Sjis.h"

namespace rendo {
namespace {

TEST(SjisTest, Jis0208AgreesWithThePlainShiftJisTable) {
    // The system's own Shift_JIS table knows exactly the JIS X 0208 characters.
    iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no SHIFT_JIS converter";
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLead(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsSjisTrail(static_cast<unsigned char>(trail))) continue;
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char out[8];
            char* ip = in;
            char* op = out;
            std::size_t il = 2;
            std::size_t ol = sizeof out;
            // Resets the converter's state so one refused pair cannot affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Eight output bytes exceed what one pair needs, so a failure means the table lacks
            // it.
            bool known = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1);
            EXPECT_EQ(IsSjis0208(std::string_view(in, 2)), known) << std::hex << lead << trail;
        }
    }
    iconv_close(cd);
}

}  // namespace
}  // namespace rendo
