// Splits a line into parts: at the delimiter and at blanks, with a part in
// double quotes kept whole. Used for version texts and comma lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rendo {

class TMojiBunkatu {
public:
    explicit TMojiBunkatu(char delimiter = ',') : delimiter_(delimiter) {}

    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }

    // Replaces the parts with those of text. Blanks (spaces and control
    // characters) outside quotes end a part and are skipped; "" inside quotes
    // stands for one quote. The result always has at least one part.
    void Split(std::string_view text);

    int Count() const { return static_cast<int>(parts_.size()); }
    // Part i, or empty text when i is outside the parts.
    std::string Part(int i) const;
    const std::vector<std::string>& Parts() const { return parts_; }

private:
    char delimiter_;
    std::vector<std::string> parts_;
};

}  // namespace rendo
