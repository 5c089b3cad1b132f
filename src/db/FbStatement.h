// A prepared statement with named ":PARAM" placeholders, and the rows it
// returns. Bound to one attachment and one of its transactions, which must
// outlive it. Prepared on first execution, and again after the attachment
// was closed and reopened.
//
// Texts are byte strings in the attachment's character set, kept exactly.
// Money is an int64 count of 1/10,000; dates are day counts since 1899-12-30.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/FbValues.h"

namespace rendo {

class FbAttachment;
class FbTransaction;

class FbStatement {
public:
    FbStatement(FbAttachment& attachment, FbTransaction& transaction, std::string_view sql);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    // Parameter names in order of appearance, upper case, without repeats.
    std::vector<std::string> paramNames() const;

    // A name used more than once binds every place. An unknown name throws
    // std::out_of_range. Parameters never set are NULL. Values stay set
    // across executions until changed or ClearParams.
    void SetText(std::string_view name, std::string_view bytes);
    void SetInt32(std::string_view name, std::int32_t value);
    void SetInt64(std::string_view name, std::int64_t value);
    // Sent at the parameter's own scale when it is an exact numeric (rounded
    // half away from zero when it has fewer than four decimals).
    void SetMoney(std::string_view name, std::int64_t tenThousandths);
    void SetDate(std::string_view name, std::int32_t days);
    void SetNull(std::string_view name);
    void ClearParams();

    // Prepares when needed. Needs the transaction active (std::logic_error).
    void Prepare();
    // Runs the statement. A select opens its cursor; a statement that returns
    // one row (EXECUTE PROCEDURE with outputs) makes that row the only one.
    // Throws EFbError.
    void Execute();
    // The next row; false after the last (the cursor is then closed).
    bool Fetch();
    // Closes an open cursor. Throws EFbError.
    void Close();
    // The rows the last insert, update or delete touched. Throws EFbError.
    std::uint64_t AffectedRows();

    // Column metadata, valid once prepared. Names are the server's (aliases).
    int columnCount() const;
    std::string columnName(int index) const;
    // Case-insensitive; std::out_of_range when there is no such column.
    int columnIndex(std::string_view name) const;

    // Getters for the current row. A wrong column type throws std::domain_error;
    // a NULL reads as empty text, zero or day 0 (test with isNull).
    bool isNull(int index) const;
    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    // CHAR values keep the blanks that pad them (see TrimTrailingBlanks).
    std::string getText(int index) const;
    std::string getText(std::string_view name) const { return getText(columnIndex(name)); }
    // SMALLINT, INTEGER, BIGINT (scale 0) and BOOLEAN.
    std::int64_t getInt64(int index) const;
    std::int64_t getInt64(std::string_view name) const { return getInt64(columnIndex(name)); }
    // As getInt64, range-checked (std::overflow_error).
    std::int32_t getInt32(int index) const;
    std::int32_t getInt32(std::string_view name) const { return getInt32(columnIndex(name)); }
    // Any integer or NUMERIC/DECIMAL column as 1/10,000 units, rescaled exactly
    // (more than four decimals round half away from zero).
    std::int64_t getMoney(int index) const;
    std::int64_t getMoney(std::string_view name) const { return getMoney(columnIndex(name)); }
    // DATE, or the date part of TIMESTAMP.
    std::int32_t getDate(int index) const;
    std::int32_t getDate(std::string_view name) const { return getDate(columnIndex(name)); }
    // TIMESTAMP, or DATE at midnight.
    FbTimestamp getTimestamp(int index) const;
    FbTimestamp getTimestamp(std::string_view name) const {
        return getTimestamp(columnIndex(name));
    }

    const std::string& sql() const { return sql_; }
    FbTransaction& transaction() const;

private:
    friend class FbAttachment;
    void PrepareNow();
    void DropCursor();
    void Unprepare();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string sql_;
};

}  // namespace rendo
