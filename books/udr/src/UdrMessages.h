// The Firebird UDR interface, and the in and out messages of the file
// procedures written out by hand.
//
// UdrCppEngine.h includes Message.h, whose FB_MESSAGE macro needs
// Boost.Preprocessor; nothing else of Message.h is used, so it is kept out
// through its include guard and the messages are declared here. A message
// is each field followed by its null flag, laid out as a C struct in field
// order, which is the layout the engine computes from the metadata that
// setup() builds.
#pragma once

#include <ibase.h>

#include <firebird/Interface.h>

#define FIREBIRD_MESSAGE_H
#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace rendo::udr {

using Status = ::Firebird::ThrowStatusWrapper;
using Builder = ::Firebird::IMetadataBuilder;

inline constexpr unsigned kUtf8 = 4;  // Firebird's character set id of UTF8

// VARCHAR(10) and VARCHAR(1024) CHARACTER SET UTF8 as bytes.
inline constexpr unsigned kModeBytes = 40;
inline constexpr unsigned kPathBytes = 4096;

template <unsigned N>
struct VarChar {
    ISC_USHORT length;
    char str[N];

    std::string_view view(ISC_SHORT isNull) const {
        if (isNull) return {};
        return std::string_view(str, std::min<size_t>(length, N));
    }
    void assign(const std::string& text) {
        const size_t n = std::min<size_t>(text.size(), N);
        length = static_cast<ISC_USHORT>(n);
        std::copy_n(text.data(), n, str);
    }
};

inline void SetUtf8(Status* status, Builder* builder, unsigned index, unsigned bytes) {
    builder->setType(status, index, SQL_VARYING);
    builder->setLength(status, index, bytes);
    builder->setCharSet(status, index, kUtf8);
}

inline void SetInteger(Status* status, Builder* builder, unsigned index) {
    builder->setType(status, index, SQL_LONG);
    builder->setLength(status, index, sizeof(ISC_LONG));
    builder->setScale(status, index, 0);
}

// (MODE, FILEPATH1, FILEPATH2)
struct FileOperationIn {
    struct Type {
        VarChar<kModeBytes> mode;
        ISC_SHORT modeNull;
        VarChar<kPathBytes> path1;
        ISC_SHORT path1Null;
        VarChar<kPathBytes> path2;
        ISC_SHORT path2Null;
    };
    static void setup(Status* status, Builder* builder) {
        SetUtf8(status, builder, 0, kModeBytes);
        SetUtf8(status, builder, 1, kPathBytes);
        SetUtf8(status, builder, 2, kPathBytes);
    }
};

// (MODE, FILEPATH1)
struct DirectoryTestIn {
    struct Type {
        VarChar<kModeBytes> mode;
        ISC_SHORT modeNull;
        VarChar<kPathBytes> path1;
        ISC_SHORT path1Null;
    };
    static void setup(Status* status, Builder* builder) {
        SetUtf8(status, builder, 0, kModeBytes);
        SetUtf8(status, builder, 1, kPathBytes);
    }
};

// (WBOOL)
struct WboolOut {
    struct Type {
        ISC_LONG wbool;
        ISC_SHORT wboolNull;
    };
    static void setup(Status* status, Builder* builder) { SetInteger(status, builder, 0); }
};

// (LONGNAME) and (SHORTNAME)
struct PathMessage {
    struct Type {
        VarChar<kPathBytes> path;
        ISC_SHORT pathNull;
    };
    static void setup(Status* status, Builder* builder) { SetUtf8(status, builder, 0, kPathBytes); }
};

}  // namespace rendo::udr
