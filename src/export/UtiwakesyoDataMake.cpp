#include "export/UtiwakesyoDataMake.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "engine/CodeSystem.h"
#include "engine/Money.h"
#include "engine/PeriodBalances.h"
#include "export/DataExportError.h"
#include "export/TrialBalanceLoad.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

constexpr std::int32_t kStatementKind = 2;

std::string CodeDetail(const std::string& code) {
    return "科目ｺｰﾄﾞ:" + SjisToUtf8(code);
}

// The whole yen of a closing as written: contra kinds reversed, empty for 0.
// Returns the digits' length in buf.
std::size_t ZandakaDigits(Money closing, std::int32_t taishaku, char (&buf)[24]) {
    if (taishaku == kCreditContra || taishaku == kDebitContra) closing = -closing;
    const Money yen = RoundMoney(1, closing) / kYen;
    if (yen == 0) return 0;
    return static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, yen).ptr - buf);
}

// TrimWide without a copy for the usual name, which has nothing to trim:
// it neither begins nor ends with a blank byte or with a byte of the wide
// space (0x81 0x40).
std::string_view TrimmedName(std::string_view name, std::string& spare) {
    if (!name.empty()) {
        const auto front = static_cast<unsigned char>(name.front());
        const auto back = static_cast<unsigned char>(name.back());
        if (front > 0x20 && front != 0x81 && back > 0x20 && back != 0x40) return name;
    }
    spare = TrimWide(name);
    return spare;
}

template <std::size_t N>
char* Put(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* PutNumber(char* p, int n) {
    return std::to_chars(p, p + 11, n).ptr;
}

// An element with text and no attribute as the document writes it:
// <TAG>text</TAG>, or <TAG/> for an empty text.
char* PutTextElement(char* p, std::string_view open, std::string_view close, std::string_view empty,
                     std::string_view text) {
    if (text.empty()) return Put(p, empty);
    return Put(WriteXmlText(Put(p, open), text), close);
}

// The markup of one account or sub-account element around its texts, with
// its count, fits in this.
constexpr std::size_t kMarkupRoom = 256;

// The head of an account or a sub-account element: its opening with the
// Count attribute, then its code, name and closing as text elements.
struct HeadTags {
    std::string_view open;
    std::string_view code, codeEnd, codeEmpty;
    std::string_view name, nameEnd, nameEmpty;
    std::string_view zandaka, zandakaEnd, zandakaEmpty;
};

constexpr HeadTags kAccountHead{"<KANJYOKAMOKU Count=\"",  "<KANJYOKAMOKU_CODE>",
                                "</KANJYOKAMOKU_CODE>",    "<KANJYOKAMOKU_CODE/>",
                                "<KANJYOKAMOKU_NAME>",     "</KANJYOKAMOKU_NAME>",
                                "<KANJYOKAMOKU_NAME/>",    "<KANJYOKAMOKU_ZANDAKA>",
                                "</KANJYOKAMOKU_ZANDAKA>", "<KANJYOKAMOKU_ZANDAKA/>"};
constexpr HeadTags kSubAccountHead{"<HOJYOKAMOKU Count=\"",  "<HOJYOKAMOKU_CODE>",
                                   "</HOJYOKAMOKU_CODE>",    "<HOJYOKAMOKU_CODE/>",
                                   "<HOJYOKAMOKU_NAME>",     "</HOJYOKAMOKU_NAME>",
                                   "<HOJYOKAMOKU_NAME/>",    "<HOJYOKAMOKU_ZANDAKA>",
                                   "</HOJYOKAMOKU_ZANDAKA>", "<HOJYOKAMOKU_ZANDAKA/>"};

// The DATA element while it is written into the document's raw buffer. Each
// element is complete before the next begins; Close ends what is still open,
// also when a name stops the section, so that the document keeps what was
// written before as whole elements.
class DataWriter {
public:
    explicit DataWriter(TXmlRawBuffer& out) : out_(out) { out_.Append("<DATA>"); }

    void OpenAccount(int count, std::string_view code, std::string_view name,
                     std::string_view zandaka) {
        out_.Commit(Head<kAccountHead>(count, code, name, zandaka));
        hasAccounts_ = accountOpen_ = true;
    }
    void SubAccount(int count, std::string_view code, std::string_view name,
                    std::string_view zandaka) {
        out_.Commit(Put(Head<kSubAccountHead>(count, code, name, zandaka), "</HOJYOKAMOKU>"));
    }
    void CloseAccount() {
        out_.Append("</KANJYOKAMOKU>");
        accountOpen_ = false;
    }
    void Close() {
        if (accountOpen_) CloseAccount();
        if (hasAccounts_) {
            out_.Append("</DATA>");
        } else {
            out_.Truncate(0);
            out_.Append("<DATA/>");
        }
    }

private:
    // The head written into room for the whole element; gives its end.
    template <const HeadTags& tags>
    char* Head(int count, std::string_view code, std::string_view name, std::string_view zandaka) {
        char* p = out_.Room(kMarkupRoom +
                            kXmlEscapeGrowth * (code.size() + name.size() + zandaka.size()));
        p = Put(p, tags.open);
        p = Put(PutNumber(p, count), "\">");
        p = PutTextElement(p, tags.code, tags.codeEnd, tags.codeEmpty, code);
        p = PutTextElement(p, tags.name, tags.nameEnd, tags.nameEmpty, name);
        return PutTextElement(p, tags.zandaka, tags.zandakaEnd, tags.zandakaEmpty, zandaka);
    }

    TXmlRawBuffer& out_;
    bool hasAccounts_ = false;
    bool accountOpen_ = false;
};

// Room for the section: the markup of an account or a sub-account is about
// 160 bytes, plus its texts.
std::size_t SizeHint(const std::vector<TBALANCE>& balances) {
    std::size_t size = 16;
    for (const TBALANCE& b : balances) {
        if (!b.IsAccount()) continue;
        size += 192 + b.USERCODE.size() + b.KNAME.size();
        size += static_cast<std::size_t>(std::max(b.HOJCNT, 0)) * 192;
    }
    return size;
}

}  // namespace

std::string ZandakaText(Money closing, std::int32_t taishaku) {
    char buf[24];
    return std::string(buf, ZandakaDigits(closing, taishaku, buf));
}

void TUtiwakesyoDataMake::Compute() {
    const std::size_t n = static_cast<std::size_t>(BalanceCount());
    balances.assign(n, TBALANCE{});
    sorts.assign(n, TQSORT{});
    if (!LoadTrialBalance(balances, sorts, branchCode, departmentCode, TaxModeNumber(taxMode), unit,
                          layout, kStatementKind, apportioning, businessFlags, 0, company.genkaUse))
        throw std::runtime_error("trial balance not loaded");
    ComputePeriod(balances, periodMode, 0, period.StartSlot(), period.EndSlot(), businessFlags,
                  CompanyPeriodContext(company));
}

bool TUtiwakesyoDataMake::WriteDataSection(TXmlSaveDoc& doc) const {
    // Written straight into the document's bytes: a node for each of tens of
    // thousands of elements costs far more than the text itself.
    TXmlRawBuffer& out = doc.AddRawElement(TXmlNode());
    out.Reserve(SizeHint(balances));
    DataWriter data(out);
    try {
        int accounts = 0;
        std::string spare, subSpare;
        char zandaka[24];
        for (const TQSORT& entry : sorts) {
            if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= balances.size())
                continue;
            const TBALANCE& account = balances[entry.index];
            if (!account.IsAccount()) continue;
            const std::string_view name = TrimmedName(account.KNAME, spare);
            if (name.empty())
                throw EDataExportError("空の科目名が設定されています。",
                                       CodeDetail(account.USERCODE), 2);
            data.OpenAccount(++accounts, account.USERCODE, name,
                             {zandaka, ZandakaDigits(account.closing, account.TAISHAKU, zandaka)});
            int subs = 0;
            for (std::int32_t j = 0;
                 j < account.HOJCNT && j < static_cast<std::int32_t>(account.hojo.size()); ++j) {
                const THOJOUTIWAKE& sub = account.hojo[j];
                const std::string_view subName = TrimmedName(sub.HNAME, subSpare);
                if (subName.empty())
                    throw EDataExportError(
                        "空の補助名が設定されています。",
                        CodeDetail(account.USERCODE) + "-" + SjisToUtf8(sub.HCODE), 3);
                data.SubAccount(++subs, sub.HCODE, subName,
                                {zandaka, ZandakaDigits(sub.closing, account.TAISHAKU, zandaka)});
            }
            data.CloseAccount();
        }
    } catch (...) {
        data.Close();
        throw;
    }
    data.Close();
    return true;
}

}  // namespace rendo
