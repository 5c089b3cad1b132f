/*
 * Wraps one Firebird statement with named parameters. The SQL is parsed for its placeholders at
 * construction, and Prepare (through PrepareNow) asks the engine for the statement, records the
 * output columns and sizes one row buffer. Execute builds an input message from the stored Param
 * values, then opens a cursor for a select or runs anything else straight into that row buffer.
 * Fetch fills the same buffer, and the getters read it through the recorded offsets, so a getter
 * is valid only after a Fetch returned true. Impl holds all the state, and the attachment may call
 * DropCursor and Unprepare through friend access.
 */
#include "db/FbStatement.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "db/FbAttachment.h"
#include "db/FbNamedParams.h"
#include "db/FbStatus.h"
#include "db/FbTransaction.h"
#include "db/FbWatchdog.h"

namespace rendo {

namespace {

// A bound value and its payload. A default Param is Kind::Null, so resetting to Param{} unbinds
// it. number holds an integer, ten-thousandths for Money, or a day count for Date.
struct Param {
    enum class Kind { Null, Text, Int32, Int64, Money, Date } kind = Kind::Null;
    std::string text;
    std::int64_t number = 0;
};

// type has the nullable bit already stripped. offset and nullOffset locate the value and its NULL
// indicator inside Impl::row.
struct Column {
    std::string name;
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

bool IsExactNumeric(unsigned type) {
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool IsText(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Folds only ASCII letters, so "id" matches "ID", while other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// memcpy reads a value from a message buffer with no alignment requirement on p.
template <typename T>
T Load(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void Store(unsigned char* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

}  // namespace

struct FbStatement::Impl {
    // params gets one entry per placeholder occurrence in parsed.names, which can repeat a name,
    // so each occurrence is sent as its own input field.
    Impl(FbAttachment& a, FbTransaction& t, std::string_view sql)
        : attachment(a),
          transaction(t),
          parsed(ParseNamedParams(sql)),
          params(parsed.names.size()) {}

    FbAttachment& attachment;
    FbTransaction& transaction;
    FbParsedSql parsed;
    std::vector<Param> params;

    // A null statement means not prepared. Prepare tests it to skip repreparing, and Unprepare
    // resets it.
    Firebird::IStatement* statement = nullptr;
    unsigned statementType = 0;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<Column> columns;
    std::vector<unsigned char> row;
    Firebird::IResultSet* cursor = nullptr;
    bool pendingRow = false;  // the one row an execute returned, not fetched yet
    bool hasRow = false;

    ~Impl() { Unprepare(); }

    // Uses a quiet status so it never throws and can run from destructors. A successful close
    // frees the cursor itself, so release is called only when close failed.
    void DropCursor() {
        hasRow = false;
        pendingRow = false;
        if (!cursor) return;
        fb::QuietStatus status;
        const FbWait wait(attachment);
        cursor->close(&status);
        if (status.failed()) cursor->release();
        cursor = nullptr;
    }

    // The cursor is dropped first because it belongs to the statement. Freeing the statement
    // follows the same close-or-release pattern.
    void Unprepare() {
        DropCursor();
        if (inMeta) inMeta->release();
        if (outMeta) outMeta->release();
        inMeta = outMeta = nullptr;
        columns.clear();
        if (!statement) return;
        fb::QuietStatus status;
        const FbWait wait(attachment);
        statement->free(&status);
        if (status.failed()) statement->release();
        statement = nullptr;
    }

    template <typename F>
    void ForEach(std::string_view name, F&& set) {
        bool found = false;
        for (size_t i = 0; i < params.size(); ++i) {
            if (!SameName(parsed.names[i], name)) continue;
            set(params[i]);
            found = true;
        }
        if (!found) throw std::out_of_range("no parameter :" + std::string(name));
    }

    // Checks for a current row before the index, so a getter called without a fetched row throws
    // logic_error even for a valid column.
    const Column& CurrentColumn(int index) const {
        if (!hasRow) throw std::logic_error("no current row");
        return ColumnAt(index);
    }

    const Column& ColumnAt(int index) const {
        if (index < 0 || index >= static_cast<int>(columns.size()))
            throw std::out_of_range("no column " + std::to_string(index));
        return columns[index];
    }

    // Any nonzero indicator counts as NULL.
    bool Null(const Column& c) const { return Load<short>(row.data() + c.nullOffset) != 0; }

    const unsigned char* Data(const Column& c) const { return row.data() + c.offset; }

    // Returns the unscaled stored integer, so the callers apply the scale. BOOLEAN reads as 0 or
    // 1, and NULL reads as 0.
    std::int64_t RawInteger(const Column& c) const {
        if (!IsExactNumeric(c.type) && c.type != SQL_BOOLEAN)
            throw std::domain_error("column " + c.name + " is not a number");
        if (Null(c)) return 0;
        switch (c.type) {
            case SQL_SHORT:
                return Load<std::int16_t>(Data(c));
            case SQL_LONG:
                return Load<std::int32_t>(Data(c));
            case SQL_INT64:
                return Load<std::int64_t>(Data(c));
            default:
                return *Data(c) ? 1 : 0;
        }
    }

    // Input message for the current values: each parameter declared with the
    // type of its value, so the engine converts where the column differs.
    Firebird::IMessageMetadata* BuildInput(std::vector<unsigned char>& buffer) {
        fb::Status status;
        Firebird::IMetadataBuilder* builder = inMeta->getBuilder(&status);
        Firebird::IMessageMetadata* meta = nullptr;
        std::vector<std::int64_t> numbers(params.size());
        try {
            for (unsigned i = 0; i < params.size(); ++i) {
                const Param& p = params[i];
                // The low bit is the nullable flag. It is stripped here, and each declared type
                // below sets it again so the NULL indicator is always honoured.
                unsigned origType = inMeta->getType(&status, i) & ~1u;
                int origScale = inMeta->getScale(&status, i);
                numbers[i] = p.number;
                switch (p.kind) {
                    case Param::Kind::Null:
                        // A NULL keeps the statement's own type, so the engine converts nothing.
                        builder->setType(&status, i, origType | 1);
                        break;
                    case Param::Kind::Text:
                        builder->setType(&status, i, SQL_VARYING | 1);
                        builder->setSubType(&status, i, 0);
                        builder->setLength(
                            &status, i, static_cast<unsigned>(std::max<size_t>(p.text.size(), 1)));
                        // A text column keeps its own character set so the bytes pass unchanged.
                        // Any other column gets character set 0.
                        builder->setCharSet(&status, i,
                                            IsText(origType) ? inMeta->getCharSet(&status, i) : 0);
                        builder->setScale(&status, i, 0);
                        break;
                    case Param::Kind::Int32:
                        builder->setType(&status, i, SQL_LONG | 1);
                        builder->setLength(&status, i, sizeof(std::int32_t));
                        builder->setScale(&status, i, 0);
                        break;
                    case Param::Kind::Int64:
                        builder->setType(&status, i, SQL_INT64 | 1);
                        builder->setLength(&status, i, sizeof(std::int64_t));
                        builder->setScale(&status, i, 0);
                        break;
                    case Param::Kind::Money: {
                        // Exact numeric columns receive the value at their own scale. Sending
                        // 1.2345 (12345 ten-thousandths) to a two-decimal column rescales it to
                        // 123. Other columns get kMoneyScale and leave conversion to the engine.
                        int scale = IsExactNumeric(origType) ? origScale : kMoneyScale;
                        numbers[i] = RescaleExact(p.number, kMoneyScale, scale);
                        builder->setType(&status, i, SQL_INT64 | 1);
                        builder->setLength(&status, i, sizeof(std::int64_t));
                        builder->setScale(&status, i, scale);
                        break;
                    }
                    case Param::Kind::Date:
                        builder->setType(&status, i, SQL_TYPE_DATE | 1);
                        builder->setLength(&status, i, sizeof(ISC_DATE));
                        builder->setScale(&status, i, 0);
                        break;
                }
            }
            // The builder is released on success and on failure. The metadata it produced belongs
            // to this method until returned.
            meta = builder->getMetadata(&status);
            builder->release();
        } catch (...) {
            builder->release();
            throw;
        }

        try {
            // Zero-filled to the new message's length, so the unused bytes of each field are
            // defined.
            buffer.assign(meta->getMessageLength(&status), 0);
            for (unsigned i = 0; i < params.size(); ++i) {
                const Param& p = params[i];
                unsigned char* data = buffer.data() + meta->getOffset(&status, i);
                // The engine's convention is an indicator of -1 for NULL and 0 for a value.
                Store<short>(buffer.data() + meta->getNullOffset(&status, i),
                             p.kind == Param::Kind::Null ? -1 : 0);
                switch (p.kind) {
                    case Param::Kind::Null:
                        break;
                    case Param::Kind::Text:
                        // SetText limits the text to 65535 bytes, so the length fits the 16-bit
                        // prefix.
                        Store<std::uint16_t>(data, static_cast<std::uint16_t>(p.text.size()));
                        // A VARCHAR is its length and its bytes, with no terminator.
                        // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
                        std::memcpy(data + sizeof(std::uint16_t), p.text.data(), p.text.size());
                        break;
                    case Param::Kind::Int32:
                        Store<std::int32_t>(data, static_cast<std::int32_t>(p.number));
                        break;
                    case Param::Kind::Int64:
                    case Param::Kind::Money:
                        Store<std::int64_t>(data, numbers[i]);
                        break;
                    case Param::Kind::Date:
                        // Shifts the program's day count into the engine's date numbering.
                        // getTimestamp subtracts the same constant.
                        Store<ISC_DATE>(data, static_cast<ISC_DATE>(p.number + kIscDateOfDayZero));
                        break;
                }
            }
        } catch (...) {
            meta->release();
            throw;
        }
        // The caller owns meta and must release it, as Execute does on both paths.
        return meta;
    }
};

FbStatement::FbStatement(FbAttachment& attachment, FbTransaction& transaction, std::string_view sql)
    : impl_(std::make_unique<Impl>(attachment, transaction, sql)), sql_(sql) {
    // Checked before Register, so a statement that throws here is never registered. impl_ is freed
    // by its unique_ptr, and nothing is prepared yet.
    if (&transaction.attachment() != &attachment)
        throw std::logic_error("statement and transaction on different attachments");
    attachment.Register(this);
}

FbStatement::~FbStatement() {
    // Engine objects are freed while the attachment still knows this statement, then the
    // registration is removed.
    impl_->Unprepare();
    impl_->attachment.Unregister(this);
}

FbTransaction& FbStatement::transaction() const {
    return impl_->transaction;
}

void FbStatement::DropCursor() {
    impl_->DropCursor();
}

void FbStatement::Unprepare() {
    impl_->Unprepare();
}

// Skips empty names and keeps the first appearance of each. The linear search is quadratic, which
// is fine for the few parameters a statement has.
std::vector<std::string> FbStatement::paramNames() const {
    std::vector<std::string> names;
    for (const std::string& n : impl_->parsed.names) {
        if (n.empty()) continue;
        bool seen = false;
        for (const std::string& m : names) seen = seen || m == n;
        if (!seen) names.push_back(n);
    }
    return names;
}

void FbStatement::SetText(std::string_view name, std::string_view bytes) {
    // A VARCHAR parameter carries its length in 16 bits, so longer text is refused before any
    // parameter changes.
    if (bytes.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("text parameter :" + std::string(name) + " too long");
    impl_->ForEach(name, [&](Param& p) {
        p.kind = Param::Kind::Text;
        p.text.assign(bytes);
    });
}

void FbStatement::SetInt32(std::string_view name, std::int32_t value) {
    impl_->ForEach(name, [&](Param& p) {
        p.kind = Param::Kind::Int32;
        p.number = value;
    });
}

void FbStatement::SetInt64(std::string_view name, std::int64_t value) {
    impl_->ForEach(name, [&](Param& p) {
        p.kind = Param::Kind::Int64;
        p.number = value;
    });
}

void FbStatement::SetMoney(std::string_view name, std::int64_t tenThousandths) {
    impl_->ForEach(name, [&](Param& p) {
        p.kind = Param::Kind::Money;
        p.number = tenThousandths;
    });
}

void FbStatement::SetDate(std::string_view name, std::int32_t days) {
    impl_->ForEach(name, [&](Param& p) {
        p.kind = Param::Kind::Date;
        p.number = days;
    });
}

void FbStatement::SetNull(std::string_view name) {
    // Resetting to Param{} makes the kind Null.
    impl_->ForEach(name, [&](Param& p) { p = Param{}; });
}

void FbStatement::ClearParams() {
    for (Param& p : impl_->params) p = Param{};
}

// The open-attachment check comes first. A statement already prepared returns without checking the
// transaction, which Execute therefore checks itself.
void FbStatement::Prepare() {
    Impl& m = *impl_;
    if (!m.attachment.isOpen()) throw std::logic_error("statement on a closed attachment");
    if (m.statement) return;
    if (!m.transaction.active()) throw std::logic_error("statement without an active transaction");

    fb::Status status;
    try {
        // A failure partway, such as a parameter count mismatch after the engine prepared, is
        // undone so the next call prepares from scratch.
        PrepareNow();
    } catch (...) {
        m.Unprepare();
        throw;
    }
}

void FbStatement::PrepareNow() {
    Impl& m = *impl_;
    fb::Status status;
    const FbWait wait(m.attachment);
    m.statement =
        m.attachment.handle()->prepare(&status, m.transaction.handle(), 0, m.parsed.sql.c_str(),
                                       kFbDialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    m.statementType = m.statement->getType(&status);
    m.inMeta = m.statement->getInputMetadata(&status);
    m.outMeta = m.statement->getOutputMetadata(&status);
    // The engine must see exactly one input per parsed occurrence, or BuildInput would pair values
    // with the wrong fields.
    if (m.inMeta->getCount(&status) != m.params.size())
        throw std::logic_error("parameter count differs from the engine's: " + m.parsed.sql);

    unsigned count = m.outMeta->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = m.outMeta->getAlias(&status, i);
        // Stripping the nullable flag lets type comparisons in the getters ignore nullability.
        c.type = m.outMeta->getType(&status, i) & ~1u;
        c.scale = m.outMeta->getScale(&status, i);
        c.length = m.outMeta->getLength(&status, i);
        c.offset = m.outMeta->getOffset(&status, i);
        c.nullOffset = m.outMeta->getNullOffset(&status, i);
        m.columns.push_back(std::move(c));
    }
    // One buffer serves execute and every fetch, so each Fetch overwrites the previous row.
    m.row.assign(m.outMeta->getMessageLength(&status), 0);
}

void FbStatement::Execute() {
    Impl& m = *impl_;
    if (!m.transaction.active()) throw std::logic_error("statement without an active transaction");
    Prepare();
    // Discards any previous cursor or pending row before the new run.
    m.DropCursor();

    std::vector<unsigned char> input;
    // Without parameters no input message is built, and null metadata and data are passed.
    Firebird::IMessageMetadata* inMeta = m.params.empty() ? nullptr : m.BuildInput(input);
    fb::Status status;
    try {
        const FbWait wait(m.attachment);
        // Only selects get a cursor. Any other statement with output columns, such as EXECUTE
        // PROCEDURE with outputs, writes its single row into row immediately, and pendingRow lets
        // the first Fetch return it.
        bool select = m.statementType == isc_info_sql_stmt_select ||
                      m.statementType == isc_info_sql_stmt_select_for_upd;
        if (select) {
            m.cursor =
                m.statement->openCursor(&status, m.transaction.handle(), inMeta,
                                        input.empty() ? nullptr : input.data(), m.outMeta, 0);
        } else {
            bool returnsRow = !m.columns.empty();
            m.statement->execute(
                &status, m.transaction.handle(), inMeta, input.empty() ? nullptr : input.data(),
                returnsRow ? m.outMeta : nullptr, returnsRow ? m.row.data() : nullptr);
            m.pendingRow = returnsRow;
        }
    } catch (...) {
        // The input metadata is released whether the engine call threw or not.
        if (inMeta) inMeta->release();
        throw;
    }
    if (inMeta) inMeta->release();
}

std::uint64_t FbStatement::AffectedRows() {
    Impl& m = *impl_;
    // An unprepared statement reports 0 without asking the engine.
    if (!m.statement) return 0;
    fb::Status status;
    return m.statement->getAffectedRecords(&status);
}

bool FbStatement::Fetch() {
    Impl& m = *impl_;
    // The row left by a non-select execute is already in the buffer, so it is served without an
    // engine call, and the next Fetch returns false because there is no cursor.
    if (m.pendingRow) {
        m.pendingRow = false;
        m.hasRow = true;
        return true;
    }
    m.hasRow = false;
    if (!m.cursor) return false;
    fb::Status status;
    const FbWait wait(m.attachment);
    // Any result other than RESULT_OK ends the rows. The cursor is closed, so later calls return
    // false without an engine call.
    if (m.cursor->fetchNext(&status, m.row.data()) == Firebird::IStatus::RESULT_OK) {
        m.hasRow = true;
        return true;
    }
    Close();
    return false;
}

void FbStatement::Close() {
    Impl& m = *impl_;
    m.hasRow = false;
    m.pendingRow = false;
    if (!m.cursor) return;
    fb::Status status;
    // The member is cleared before closing, so a failed close cannot leave a dangling cursor. The
    // local pointer is released on failure instead.
    Firebird::IResultSet* cursor = m.cursor;
    m.cursor = nullptr;
    try {
        const FbWait wait(m.attachment);
        cursor->close(&status);
    } catch (...) {
        cursor->release();
        throw;
    }
}

int FbStatement::columnCount() const {
    return static_cast<int>(impl_->columns.size());
}

std::string FbStatement::columnName(int index) const {
    return impl_->ColumnAt(index).name;
}

int FbStatement::columnIndex(std::string_view name) const {
    const auto& columns = impl_->columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameName(columns[i].name, name)) return static_cast<int>(i);
    throw std::out_of_range("no column " + std::string(name));
}

bool FbStatement::isNull(int index) const {
    return impl_->Null(impl_->CurrentColumn(index));
}

std::string FbStatement::getText(int index) const {
    const Column& c = impl_->CurrentColumn(index);
    if (!IsText(c.type)) throw std::domain_error("column " + c.name + " is not text");
    if (impl_->Null(c)) return {};
    const unsigned char* data = impl_->Data(c);
    // CHAR is fixed length, so all c.length bytes, padding included, are returned.
    if (c.type == SQL_TEXT) return std::string(reinterpret_cast<const char*>(data), c.length);
    auto length = Load<std::uint16_t>(data);
    return std::string(reinterpret_cast<const char*>(data + sizeof(std::uint16_t)), length);
}

std::int64_t FbStatement::getInt64(int index) const {
    const Column& c = impl_->CurrentColumn(index);
    // A scaled column such as NUMERIC(10,2) is refused here and must be read with getMoney.
    if (c.scale != 0) throw std::domain_error("column " + c.name + " has decimals");
    return impl_->RawInteger(c);
}

std::int32_t FbStatement::getInt32(int index) const {
    // Going through getInt64 inherits its row, type and scale checks before the range check.
    std::int64_t value = getInt64(index);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("column " + columnName(index) + " exceeds 32 bits");
    return static_cast<std::int32_t>(value);
}

std::int64_t FbStatement::getMoney(int index) const {
    const Column& c = impl_->CurrentColumn(index);
    if (!IsExactNumeric(c.type)) throw std::domain_error("column " + c.name + " is not a number");
    // An INTEGER holding 5 at scale 0 comes back as 50000 ten-thousandths.
    return RescaleExact(impl_->RawInteger(c), c.scale, kMoneyScale);
}

std::int32_t FbStatement::getDate(int index) const {
    // A TIMESTAMP's time of day is dropped.
    return getTimestamp(index).days;
}

FbTimestamp FbStatement::getTimestamp(int index) const {
    const Column& c = impl_->CurrentColumn(index);
    if (c.type != SQL_TYPE_DATE && c.type != SQL_TIMESTAMP)
        throw std::domain_error("column " + c.name + " is not a date");
    // A NULL returns a default-constructed FbTimestamp.
    if (impl_->Null(c)) return {};
    const unsigned char* data = impl_->Data(c);
    FbTimestamp ts;
    ts.days = Load<ISC_DATE>(data) - kIscDateOfDayZero;
    // In a TIMESTAMP the time follows the date. A DATE leaves timeTicks at its default.
    if (c.type == SQL_TIMESTAMP) ts.timeTicks = Load<ISC_TIME>(data + sizeof(ISC_DATE));
    return ts;
}

}  // namespace rendo
